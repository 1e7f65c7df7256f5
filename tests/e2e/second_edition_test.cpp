// A second product built from its own edition file (tests/e2e/second_edition/edition.txt) and
// installed silently: everything it leaves names that product, nothing names the sample's. Run
// by tests/e2e/second_edition.sh, which builds that edition and passes its build folder
// (--setup-build=...); the file holds the values checked here.
#include <gtest/gtest.h>
#include <shlobj.h>

#include <algorithm>
#include <fstream>
#include <iterator>

#include "../support/install_effects.h"
#include "../support/setup_runner.h"

namespace e2e {
namespace {

// Wine keeps a shell link's target in the ANSI code page, which holds no Chinese under its
// default locale: the folder is Latin, the product's names are Chinese and Latin.
const fs::path kDir = L"C:\\Acme Games\\AcmeBoost";
const fs::path kTrace = L"C:\\acme-trace.txt";
const std::wstring kDisplayName = L"\u6781\u901fAcme Boost\u52a0\u901f\u5668";  // 极速Acme Boost加速器
const std::wstring kShortcutName = L"Acme Boost\u52a0\u901f\u5668";              // Acme Boost加速器
const std::wstring kPublisher = L"\u827e\u514b\u7c73\u7f51\u7edc\u6709\u9650\u516c\u53f8 Acme Ltd.";
const std::wstring kWebSite = L"https://acme.example/boost/";
const std::wstring kUninstallRoot = L"SOFTWARE\\Microsoft\\Windows\\CurrentVersion\\Uninstall";
const std::wstring kWow64UninstallRoot = L"SOFTWARE\\Wow6432Node\\Microsoft\\Windows\\CurrentVersion\\Uninstall";
const std::wstring kUninstallKey = kUninstallRoot + L"\\" + kDisplayName;
const std::wstring kVendorKey = L"SOFTWARE\\AcmeSoft\\Boost";
// The sample edition's names, which this product must not leave anywhere.
const std::wstring kSampleName = L"Vemtar_zi2\u4e13\u7248";

std::wstring Lower(std::wstring text) {
    std::transform(text.begin(), text.end(), text.begin(), ::towlower);
    return text;
}

std::string ReadBytes(const fs::path& file) {
    std::ifstream in(file, std::ios::binary);
    return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}

// A text in code page 936, as the install writes its narrow fields.
std::string CodePage936(const std::wstring& text) {
    const int size = WideCharToMultiByte(936, 0, text.c_str(), int(text.size()), nullptr, 0, nullptr, nullptr);
    std::string out(size_t(size), '\0');
    WideCharToMultiByte(936, 0, text.c_str(), int(text.size()), &out[0], size, nullptr, nullptr);
    return out;
}

// A folder as the system gives it, without its trailing separator.
fs::path Folder(std::wstring folder) {
    std::replace(folder.begin(), folder.end(), L'/', L'\\');
    while (folder.size() > 3 && folder.back() == L'\\') folder.pop_back();
    return folder;
}

void ExpectShortcut(const fs::path& link, const fs::path& target, const std::wstring& arguments) {
    SCOPED_TRACE(link.string());
    const Shortcut shortcut = ReadShortcut(link);
    ASSERT_TRUE(shortcut.loaded);
    EXPECT_EQ(Lower(target.wstring()), Lower(shortcut.target));
    EXPECT_EQ(arguments, shortcut.arguments);
}

// The product is started without waiting for it: up to 30 s for its line on a busy machine.
std::vector<TraceLine> TraceWith(size_t lines) {
    std::vector<TraceLine> trace;
    for (int i = 0; i < 300; ++i, Sleep(100))
        if ((trace = ReadTrace(kTrace)).size() >= lines) break;
    return trace;
}

// Files the edition's stale list names, and, with markers, what tells an earlier version of the
// product (its main program and a file of the edition's earlier-installation list); then the
// silent install, which starts the product.
unsigned long InstallOverAnEarlierVersion(bool markers = true) {
    fs::create_directories(kDir / L"oldstuff");
    if (markers) {
        std::ofstream(kDir / L"AcmeBoost.exe") << "an earlier version's program";
        std::ofstream(kDir / L"acmecore.dll") << "an earlier version's library";
    }
    std::ofstream(kDir / L"old.txt") << "earlier";
    std::ofstream(kDir / L"oldstuff" / L"x.txt") << "earlier";
    return RunSetup({L"/verysilent", L"x", kDir.wstring(), L"1"}, {{L"VEMTAR_SAMPLE_TRACE", kTrace.wstring()}}).exitCode;
}

fs::path StartMenuGroup() { return SpecialFolder(CSIDL_COMMON_PROGRAMS) / kDisplayName; }
fs::path QuickLaunchFolder() {
    return SpecialFolder(CSIDL_APPDATA) / L"Microsoft" / L"Internet Explorer" / L"Quick Launch";
}

// Folders of the temporary folder named like the reporter's.
std::vector<std::wstring> ReporterFolders() {
    wchar_t temp[MAX_PATH];
    std::vector<std::wstring> found;
    if (GetTempPathW(MAX_PATH, temp) == 0) return found;
    for (const fs::directory_entry& entry : fs::directory_iterator(temp))
        if (entry.is_directory() && entry.path().filename().wstring().rfind(L"Acm", 0) == 0)
            found.push_back(entry.path().filename().wstring());
    return found;
}

TEST(SecondEdition, InstallsItsOwnProduct) {
    SKIP_UNLESS_SETUP_RUNS();
    ASSERT_EQ(2u, InstallOverAnEarlierVersion());
    const std::wstring d = kDir.wstring();
    EXPECT_FALSE(fs::exists(kDir / L"old.txt"));
    EXPECT_FALSE(fs::exists(kDir / L"oldstuff"));

    // The uninstall entry and the vendor key, in the installer's view (Wow6432Node) only.
    const auto value = [&](const std::wstring& name) {
        return ReadRegistryString(HKEY_LOCAL_MACHINE, kUninstallKey, name).value_or(L"<missing>");
    };
    EXPECT_EQ(kDisplayName, value(L"DisplayName"));
    EXPECT_EQ(d, value(L"InstallLocation"));
    EXPECT_EQ(L"\"" + d + L"\\AcmeRemove.exe\"", value(L"UninstallString"));
    EXPECT_EQ(L"\"" + d + L"\\AcmeRemove.exe\" /quiet", value(L"QuietUninstallString"));
    EXPECT_EQ(d + L"\\AcmeBoost.exe", value(L"DisplayIcon"));
    EXPECT_EQ(kPublisher, value(L"Publisher"));
    for (const wchar_t* url : {L"URLInfoAbout", L"URLUpdateInfo", L"HelpLink"}) EXPECT_EQ(kWebSite, value(url));
    EXPECT_EQ(d + L"\\AcmeBoost.exe", ReadRegistryString(HKEY_LOCAL_MACHINE, kVendorKey, L"path").value_or(L""));
    EXPECT_TRUE(RegistryKeyExists(HKEY_LOCAL_MACHINE, kWow64UninstallRoot + L"\\" + kDisplayName, kView64));
    EXPECT_FALSE(RegistryKeyExists(HKEY_LOCAL_MACHINE, kUninstallKey, kView64));
    EXPECT_FALSE(RegistryKeyExists(HKEY_LOCAL_MACHINE, kVendorKey, kView64));
    for (REGSAM view : {kInstallerView, kView64}) {
        EXPECT_FALSE(RegistryKeyExists(HKEY_LOCAL_MACHINE, kUninstallRoot + L"\\" + kSampleName, view));
        EXPECT_FALSE(RegistryKeyExists(HKEY_LOCAL_MACHINE, L"SOFTWARE\\morvi", view));
    }

    // uninstall.dat: the shortcut's name, the display name, the edition's two data strings.
    const std::string data = ReadBytes(kDir / L"uninstall.dat");
    ASSERT_EQ(832u, data.size());
    const std::string link = CodePage936(kShortcutName + L".lnk");
    EXPECT_EQ(link + '\0', data.substr(0, link.size() + 1));
    EXPECT_EQ(CodePage936(kDisplayName) + '\0', data.substr(64, CodePage936(kDisplayName).size() + 1));
    EXPECT_EQ(std::string("acme-boost-2\0", 13), data.substr(192, 13));
    EXPECT_EQ(std::string("acmestat.exe acme uninstall\0", 28), data.substr(192 + 128, 28));
    EXPECT_EQ(std::string(128, '\0'), data.substr(192 + 2 * 128, 128));

    // Shortcuts: the start-menu group with the repair tool's and the uninstaller's links, the
    // desktop and quick-launch ones, each with the edition's arguments.
    const fs::path group = StartMenuGroup();
    EXPECT_EQ((std::vector<std::wstring>{kShortcutName + L".lnk", L"\u5220\u9664 " + kDisplayName + L".lnk",
                                         L"\u7f51\u7edc\u4fee\u7406.lnk"}),
              FileNamesIn(group));
    ExpectShortcut(group / (kShortcutName + L".lnk"), kDir / L"AcmeBoost.exe", L"--from=menu");
    ExpectShortcut(group / L"\u7f51\u7edc\u4fee\u7406.lnk", kDir / L"NetFix.exe", L"");
    ExpectShortcut(group / (L"\u5220\u9664 " + kDisplayName + L".lnk"), kDir / L"AcmeRemove.exe", L"");
    ExpectShortcut(SpecialFolder(CSIDL_COMMON_DESKTOPDIRECTORY) / (kShortcutName + L".lnk"), kDir / L"AcmeBoost.exe",
                   L"--from=desktop");
    ExpectShortcut(QuickLaunchFolder() / (kShortcutName + L".lnk"), kDir / L"AcmeBoost.exe", L"--from=taskbar");
    EXPECT_FALSE(fs::exists(SpecialFolder(CSIDL_COMMON_PROGRAMS) / kSampleName));
    EXPECT_FALSE(fs::exists(SpecialFolder(CSIDL_COMMON_DESKTOPDIRECTORY) / (kSampleName + L".lnk")));

    // Started, in order: the reporter from its own folder, the install report, the product. No
    // icon-animation program and no channel id: the edition has neither.
    const std::vector<TraceLine> trace = TraceWith(3);
    ASSERT_EQ(3u, trace.size());
    EXPECT_EQ(L"acmerep.tmp", Lower(trace[0].program));
    EXPECT_NE(std::wstring::npos, trace[0].commandLine.find(L"\" acme/2 start"));
    const std::wstring reporterFolder = Folder(trace[0].currentDir).filename().wstring();
    EXPECT_EQ(0u, reporterFolder.find(L"Acm")) << reporterFolder;
    EXPECT_EQ(35u, reporterFolder.size()) << reporterFolder;  // the prefix and 32 hex digits
    EXPECT_EQ(L"acmestat.exe", Lower(trace[1].program));
    EXPECT_NE(std::wstring::npos, trace[1].commandLine.find(L"acmestat.exe\" acme/0 first"));
    EXPECT_EQ(L"acmeboost.exe", Lower(trace[2].program));
    EXPECT_FALSE(fs::exists(kDir / L"config" / L"subSalesID.txt"));
}

// The same edition with every optional key empty (tests/e2e/second_edition.sh writes it): no
// repair tool, reporter, install reports, uninstall-data strings, stale list or link arguments.
// The install is complete and passes over each of them.
TEST(SecondEdition, PassesOverThePartsItLacks) {
    SKIP_UNLESS_SETUP_RUNS();
    // Without an earlier-installation list only its uninstall.dat would tell the product's folder.
    ASSERT_EQ(2u, InstallOverAnEarlierVersion(false));
    const std::wstring d = kDir.wstring();
    // No stale list, and not the product's folder: the files there stay.
    EXPECT_TRUE(fs::exists(kDir / L"old.txt"));
    EXPECT_TRUE(fs::exists(kDir / L"oldstuff" / L"x.txt"));

    EXPECT_EQ(L"\"" + d + L"\\AcmeRemove.exe\"",
              ReadRegistryString(HKEY_LOCAL_MACHINE, kUninstallKey, L"QuietUninstallString").value_or(L"<missing>"));
    EXPECT_EQ(d + L"\\AcmeBoost.exe", ReadRegistryString(HKEY_LOCAL_MACHINE, kVendorKey, L"path").value_or(L""));

    // No uninstall-data strings: the five slots stay empty.
    const std::string data = ReadBytes(kDir / L"uninstall.dat");
    ASSERT_EQ(832u, data.size());
    EXPECT_EQ(std::string(5 * 128, '\0'), data.substr(192));

    // No repair tool: no link to it; links without arguments.
    EXPECT_EQ((std::vector<std::wstring>{kShortcutName + L".lnk", L"\u5220\u9664 " + kDisplayName + L".lnk"}),
              FileNamesIn(StartMenuGroup()));
    ExpectShortcut(StartMenuGroup() / (kShortcutName + L".lnk"), kDir / L"AcmeBoost.exe", L"");
    ExpectShortcut(SpecialFolder(CSIDL_COMMON_DESKTOPDIRECTORY) / (kShortcutName + L".lnk"), kDir / L"AcmeBoost.exe", L"");
    ExpectShortcut(QuickLaunchFolder() / (kShortcutName + L".lnk"), kDir / L"AcmeBoost.exe", L"");

    // No reporter and no install report: the product is the one program started, and the
    // temporary folder has no folder for a reporter.
    const std::vector<TraceLine> trace = TraceWith(1);
    ASSERT_EQ(1u, trace.size());
    EXPECT_EQ(L"acmeboost.exe", Lower(trace[0].program));
    EXPECT_EQ(std::vector<std::wstring>{}, ReporterFolders());
}

}  // namespace
}  // namespace e2e
