// Complete silent installs checked by their effects: registry values, the install log, the
// uninstall data file, shortcuts and the programs started (through the sample trace file).
#include <gtest/gtest.h>
#include <shlobj.h>

#include <algorithm>

#include "../support/install_effects.h"
#include "../support/setup_runner.h"
#include "../support/unix_link.h"

namespace e2e {
namespace {

const fs::path kRoot = L"C:\\vt-e2e";
const std::wstring kName = L"Vemtar_zi2\u4e13\u7248";  // the edition's display and shortcut name
const std::wstring kUninstallRoot = L"SOFTWARE\\Microsoft\\Windows\\CurrentVersion\\Uninstall";
const std::wstring kUninstallKey = kUninstallRoot + L"\\" + kName;
const std::wstring kWow64UninstallRoot = L"SOFTWARE\\Wow6432Node\\Microsoft\\Windows\\CurrentVersion\\Uninstall";
const std::wstring kVendorKey = L"SOFTWARE\\morvi\\vemtar";
const std::wstring kRunKey = L"Software\\Microsoft\\Windows\\CurrentVersion\\Run";
const std::wstring kWebSite = L"https://www.vemtar.com/";

fs::path StartMenuFolder() { return SpecialFolder(CSIDL_COMMON_PROGRAMS) / kName; }
fs::path QuickLaunchFolder() {
    return SpecialFolder(CSIDL_APPDATA) / L"Microsoft" / L"Internet Explorer" / L"Quick Launch";
}
fs::path PinnedFolder() { return QuickLaunchFolder() / L"User Pinned" / L"TaskBar"; }
fs::path DesktopFolder() { return SpecialFolder(CSIDL_COMMON_DESKTOPDIRECTORY); }

// What an earlier installer of this product left in a folder: its main program and a data file
// only this product has, so the folder counts as an earlier installation and is cleaned up.
void LeaveEarlierInstallation(const fs::path& dir) {
    WriteBytes(dir / L"vemtar.exe", "an earlier version's program");
    WriteBytes(dir / L"vtcore.dll", "an earlier version's library");
}

// Every trace of an earlier install that these tests look at.
void ForgetEarlierInstalls() {
    DeleteRegistryTree(HKEY_LOCAL_MACHINE, L"SOFTWARE\\morvi");
    DeleteRegistryTree(HKEY_LOCAL_MACHINE, kUninstallKey);
    DeleteRegistryTree(HKEY_LOCAL_MACHINE, kUninstallKey, kView64);
    DeleteRegistryValue(HKEY_LOCAL_MACHINE, kRunKey, L"vemtar");
    RemoveTree(StartMenuFolder());
    std::error_code ignored;
    fs::remove(QuickLaunchFolder() / (kName + L".lnk"), ignored);
    fs::remove(PinnedFolder() / (kName + L".lnk"), ignored);
    fs::remove(DesktopFolder() / (kName + L".lnk"), ignored);
}

std::wstring Lower(std::wstring text) {
    std::transform(text.begin(), text.end(), text.begin(), ::towlower);
    return text;
}

// Waits for the product, started without waiting, to write its trace line: up to 30 s, since a
// Wine process on a busy machine can take several seconds to start.
constexpr int kTracePolls = 300;

std::vector<TraceLine> TraceWithLaunch(const fs::path& trace, size_t expectedLines) {
    std::vector<TraceLine> lines;
    for (int i = 0; i < kTracePolls; ++i) {
        lines = ReadTrace(trace);
        if (lines.size() >= expectedLines) break;
        Sleep(100);
    }
    return lines;
}

// A folder as the system gives it, without its trailing separator.
fs::path Folder(const std::wstring& text) {
    std::wstring folder = text;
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
    EXPECT_EQ(Lower(target.parent_path().wstring()), Lower(shortcut.workingDir));
    EXPECT_EQ(SW_SHOWNORMAL, shortcut.showCmd);
}

class FullInstall : public ::testing::Test {
protected:
    void SetUp() override {
        SKIP_UNLESS_SETUP_RUNS();
        fs::create_directories(PinnedFolder());  // as in a Windows profile
        ForgetEarlierInstalls();
        RemoveTree(dir_);
        std::error_code ignored;
        fs::remove(trace_, ignored);
        // The trace's folder: the start report runs before the install makes any folder.
        fs::create_directories(trace_.parent_path());
    }
    RunResult Install(std::vector<std::wstring> args) {
        return RunSetup(args, {{L"VEMTAR_SAMPLE_TRACE", trace_.wstring()}});
    }

    const fs::path dir_ = kRoot / L"My Games" / L"vemtar";
    const fs::path trace_ = kRoot / L"trace.txt";
};

TEST_F(FullInstall, SilentInstallRegistersAndLinksEverything) {
    ASSERT_EQ(2u, Install({L"/verysilent", L"x", dir_.wstring()}).exitCode);
    const std::wstring d = dir_.wstring();

    // Registry: nine values under the uninstall key, the vendor key's path, no Run value.
    EXPECT_EQ((std::vector<std::wstring>{L"DisplayIcon", L"DisplayName", L"HelpLink", L"InstallLocation", L"Publisher",
                                         L"QuietUninstallString", L"URLInfoAbout", L"URLUpdateInfo", L"UninstallString"}),
              RegistryValueNames(HKEY_LOCAL_MACHINE, kUninstallKey));
    const auto value = [&](const std::wstring& name) {
        return ReadRegistryString(HKEY_LOCAL_MACHINE, kUninstallKey, name).value_or(L"<missing>");
    };
    EXPECT_EQ(kName, value(L"DisplayName"));
    EXPECT_EQ(d, value(L"InstallLocation"));
    EXPECT_EQ(L"\"" + d + L"\\Uninstall.exe\"", value(L"UninstallString"));
    EXPECT_EQ(L"\"" + d + L"\\Uninstall.exe\" -s", value(L"QuietUninstallString"));
    EXPECT_EQ(d + L"\\vemtar.exe", value(L"DisplayIcon"));
    EXPECT_EQ(L"\u4e0a\u6d77\u7ef4\u59c6\u5854\u7f51\u7edc\u79d1\u6280\u6709\u9650\u516c\u53f8", value(L"Publisher"));
    for (const wchar_t* url : {L"URLInfoAbout", L"URLUpdateInfo", L"HelpLink"}) EXPECT_EQ(kWebSite, value(url));
    EXPECT_EQ(std::vector<std::wstring>{L"path"}, RegistryValueNames(HKEY_LOCAL_MACHINE, kVendorKey));
    EXPECT_EQ(d + L"\\vemtar.exe", ReadRegistryString(HKEY_LOCAL_MACHINE, kVendorKey, L"path").value_or(L""));
    EXPECT_FALSE(ReadRegistryString(HKEY_LOCAL_MACHINE, kRunKey, L"vemtar").has_value());
    // Both builds write where the shipped 32-bit program does: Wow6432Node of the 64-bit registry.
    EXPECT_TRUE(RegistryKeyExists(HKEY_LOCAL_MACHINE, kWow64UninstallRoot + L"\\" + kName, kView64));
    EXPECT_FALSE(RegistryKeyExists(HKEY_LOCAL_MACHINE, kUninstallKey, kView64));

    // The log: the uninstall-data lines, then two lines per registry value.
    const std::vector<std::wstring> log = ReadCrLfLines(L"C:\\Windows\\install.log");
    ASSERT_EQ(22u, log.size());
    EXPECT_EQ(d + L"\\uninstall.dat", log[0]);
    EXPECT_EQ(L"create file succeed", log[1]);
    EXPECT_EQ(L"value data: " + kName, log[2]);
    EXPECT_EQ(L"len :" + std::to_wstring(kName.size()), log[3]);
    EXPECT_EQ(L"value data: " + d, log[4]);
    EXPECT_EQ(L"value data: " + d + L"\\vemtar.exe", log[12]);  // the vendor key's path
    EXPECT_EQ(L"len :" + std::to_wstring(kWebSite.size()), log[21]);

    // The uninstall data file.
    const std::string data = ReadBytes(dir_ / L"uninstall.dat");
    ASSERT_EQ(832u, data.size());
    EXPECT_EQ(std::string("Vemtar_zi2\xD7\xA8\xB0\xE6.lnk\0", 19), data.substr(0, 19));
    EXPECT_EQ(std::string("Vemtar_zi2\xD7\xA8\xB0\xE6\0", 15), data.substr(64, 15));
    EXPECT_EQ(std::string("ZuvuvUduZidu.exe\0", 17), data.substr(192 + 2 * 128, 17));

    // Shortcuts.
    EXPECT_EQ((std::vector<std::wstring>{kName + L".lnk", L"\u5378\u8f7d " + kName + L".lnk",
                                         L"\u7f51\u7edc\u4fee\u590d\u5de5\u5177.lnk"}),
              FileNamesIn(StartMenuFolder()));
    ExpectShortcut(StartMenuFolder() / (kName + L".lnk"), dir_ / L"vemtar.exe", L"-e=4");
    ExpectShortcut(StartMenuFolder() / L"\u7f51\u7edc\u4fee\u590d\u5de5\u5177.lnk", dir_ / L"ZuvuvUduZidu.exe", L"");
    ExpectShortcut(StartMenuFolder() / (L"\u5378\u8f7d " + kName + L".lnk"), dir_ / L"Uninstall.exe", L"");
    ExpectShortcut(QuickLaunchFolder() / (kName + L".lnk"), dir_ / L"vemtar.exe", L"-e=5");
    ExpectShortcut(PinnedFolder() / (kName + L".lnk"), dir_ / L"vemtar.exe", L"-e=5");
    ExpectShortcut(DesktopFolder() / (kName + L".lnk"), dir_ / L"vemtar.exe", L"-e=1");

    // Started programs, in order: start report, install report, icon animation, the product.
    const std::vector<TraceLine> trace = TraceWithLaunch(trace_, 4);
    ASSERT_EQ(4u, trace.size());
    EXPECT_EQ(0u, Lower(trace[0].program).find(L"ver"));
    EXPECT_NE(std::wstring::npos, trace[0].commandLine.find(L"\" 25149916_2014/3.10240.23950/2 startinstall"));
    EXPECT_EQ(L"rerararadezoda.exe", Lower(trace[1].program));
    EXPECT_EQ(Lower(L"\"C:/vt-e2e/My Games/vemtar/RerararAdezoda.exe\" 25149916_2014/3.10240.23950/0 install"),
              Lower(trace[1].commandLine));
    EXPECT_EQ(L"revuziz64.exe", Lower(trace[2].program));
    EXPECT_EQ(Lower(L"\"" + d + L"\\REVuziz64.exe\" -install_vemtar_icon_animation " + kName),
              Lower(trace[2].commandLine));
    EXPECT_EQ(L"vemtar.exe", Lower(trace[3].program));

    // The reporter runs from a new folder of its own in the temporary folder, the install's
    // programs and the product in the install directory: never where setup.exe was started.
    const fs::path reporterFolder = Folder(trace[0].currentDir);
    wchar_t temp[MAX_PATH];
    ASSERT_NE(0u, GetTempPathW(MAX_PATH, temp));
    EXPECT_EQ(Lower(Folder(temp).wstring()), Lower(reporterFolder.parent_path().wstring()));
    EXPECT_EQ(0u, reporterFolder.filename().wstring().find(L"Ver"));
    EXPECT_EQ(35u, reporterFolder.filename().wstring().size());
    EXPECT_EQ(0u, Lower(trace[0].commandLine).find(Lower(L"\"" + (reporterFolder / trace[0].program).wstring() + L"\"")));
    for (size_t i = 1; i < 4; ++i) EXPECT_EQ(Lower(d), Lower(Folder(trace[i].currentDir).wstring())) << i;
}

// The install's own programs and the product are the payload's files: a foreign file in their
// place (held open by a user's program, so the install cannot replace it) is neither run nor
// loaded. Those files were not written, so the run ends with 1603 and the product is not started.
TEST_F(FullInstall, ForeignFilesInTheInstallDirectoryAreNeitherRunNorLoaded) {
    const fs::path standIn = BuildDir() / L"sample" / L"vemtar_stand_in.exe";
    const fs::path foreignPrograms[] = {dir_ / L"RerararAdezoda.exe", dir_ / L"REVuziz64.exe", dir_ / L"REVuziz.exe"};
    fs::create_directories(dir_);
    for (const fs::path& program : foreignPrograms)
        WriteBytes(program, ReadBytes(standIn) + "foreign");  // runs as the stand-in does, other bytes
    fs::copy_file(SetupBuildFile(L"tests/programs/planted.dll"), dir_ / L"js.dll");
    std::vector<HANDLE> holders;
    for (const fs::path& file : {foreignPrograms[0], foreignPrograms[1], foreignPrograms[2], dir_ / L"js.dll"}) {
        holders.push_back(CreateFileW(file.c_str(), GENERIC_READ, FILE_SHARE_READ, nullptr, OPEN_EXISTING, 0, nullptr));
        ASSERT_NE(INVALID_HANDLE_VALUE, holders.back());
    }
    // Named with a channel id, so that the encoder library is loaded.
    const fs::path setup = kRoot / L"foreign-setup" / L"setup+10086.exe";
    RemoveTree(setup.parent_path());
    fs::create_directories(setup.parent_path());
    fs::copy_file(SetupExe(), setup);
    const RunResult run = RunProgram(setup, {L"/verysilent", L"x", dir_.wstring(), L"1"},
                                     {{L"VEMTAR_SAMPLE_TRACE", trace_.wstring()}});
    for (HANDLE holder : holders) CloseHandle(holder);
    ASSERT_TRUE(run.started);

    EXPECT_EQ(1603u, run.exitCode);

    const std::vector<TraceLine> trace = TraceWithLaunch(trace_, 1);
    for (const TraceLine& line : trace) {
        EXPECT_NE(L"rerararadezoda.exe", Lower(line.program));
        EXPECT_EQ(std::wstring::npos, Lower(line.program).find(L"revuziz"));
        EXPECT_NE(L"vemtar.exe", Lower(line.program));
    }
    EXPECT_FALSE(fs::exists(dir_ / L"js.dll.ran")) << "the foreign js.dll was loaded";
    EXPECT_FALSE(fs::exists(dir_ / L"config" / L"subSalesID.txt"));
    ASSERT_EQ(1u, trace.size());
    EXPECT_NE(std::wstring::npos, trace[0].commandLine.find(L"startinstall"));
    // Not this product's folder: what is there stays as it is, and nothing is installed.
    for (const fs::path& program : foreignPrograms) EXPECT_EQ(ReadBytes(standIn) + "foreign", ReadBytes(program));
    EXPECT_FALSE(fs::exists(dir_ / L"vemtar.exe"));
    RemoveTree(setup.parent_path());
}

TEST_F(FullInstall, SecondInstallIsARepeatAndLeavesOneOfEverything) {
    ASSERT_EQ(2u, Install({L"/verysilent", L"x", dir_.wstring(), L"0"}).exitCode);
    fs::remove(trace_);
    ASSERT_EQ(2u, Install({L"/verysilent", L"x", dir_.wstring(), L"0"}).exitCode);

    const std::vector<TraceLine> trace = ReadTrace(trace_);
    ASSERT_EQ(3u, trace.size());  // no launch: the flag is 0
    EXPECT_NE(std::wstring::npos, trace[1].commandLine.find(L"/1 install"));

    const std::vector<std::wstring> log = ReadCrLfLines(L"C:\\Windows\\install.log");
    ASSERT_EQ(23u, log.size());
    EXPECT_EQ(L"path file exit", log[0]);
    EXPECT_EQ(L"create file succeed", log[2]);

    size_t entries = 0;
    for (const std::wstring& key : RegistrySubkeys(HKEY_LOCAL_MACHINE, kUninstallRoot))
        entries += Lower(key).find(L"vemtar") != std::wstring::npos;
    EXPECT_EQ(1u, entries);
    EXPECT_EQ(3u, FileNamesIn(StartMenuFolder()).size());
    for (const fs::path& folder : {QuickLaunchFolder(), PinnedFolder(), DesktopFolder()}) {
        const std::vector<std::wstring> names = FileNamesIn(folder);
        EXPECT_EQ(1, std::count(names.begin(), names.end(), kName + L".lnk")) << folder.string();
    }
}

TEST_F(FullInstall, NoShortcutSwitchKeepsOnlyTheStartMenu) {
    ASSERT_EQ(2u, Install({L"/verysilent", L"x", dir_.wstring(), L"0", L"0"}).exitCode);
    EXPECT_EQ(3u, FileNamesIn(StartMenuFolder()).size());
    for (const fs::path& folder : {QuickLaunchFolder(), PinnedFolder(), DesktopFolder()})
        EXPECT_FALSE(fs::exists(folder / (kName + L".lnk"))) << folder.string();
    for (const TraceLine& line : ReadTrace(trace_)) EXPECT_EQ(std::wstring::npos, Lower(line.program).find(L"revuziz"));
    EXPECT_EQ(2u, ReadTrace(trace_).size());
}

size_t ProductStarts(const std::vector<TraceLine>& trace) {
    return size_t(std::count_if(trace.begin(), trace.end(),
                                [](const TraceLine& line) { return Lower(line.program) == L"vemtar.exe"; }));
}

size_t StartReports(const std::vector<TraceLine>& trace) {
    return size_t(std::count_if(trace.begin(), trace.end(), [](const TraceLine& line) {
        return line.commandLine.find(L"startinstall") != std::wstring::npos;
    }));
}

// The launch flag at position 4 with five and six arguments, and the switch alone, start the
// product once; a product that could not be written is not started and the run ends with 1603.
TEST_F(FullInstall, LaunchRulesStartTheProductOnce) {
    const fs::path defaultDir = L"C:\\Program Files\\vemtar_va2";
    struct Case {
        const char* what;
        std::vector<std::wstring> args;
        fs::path folderInTheWay;  // a folder where vemtar.exe goes, or empty
        size_t starts;
        unsigned long exitCode;  // 1603: the install did not complete
    } cases[] = {
        {"five arguments, flag 1", {L"/verysilent", L"x", dir_.wstring(), L"1"}, {}, 1, 2},
        {"six arguments, flag 1", {L"/verysilent", L"x", dir_.wstring(), L"1", L"0"}, {}, 1, 2},
        {"the switch alone", {L"/s"}, {}, 1, 2},
        {"flag 1, vemtar.exe missing", {L"/verysilent", L"x", dir_.wstring(), L"1", L"0"}, dir_ / L"vemtar.exe", 0,
         1603},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        ForgetEarlierInstalls();
        RemoveTree(dir_);
        RemoveTree(defaultDir);
        std::error_code ignored;
        fs::remove(trace_, ignored);
        if (!c.folderInTheWay.empty()) fs::create_directories(c.folderInTheWay / L"inside");
        ASSERT_EQ(c.exitCode, Install(c.args).exitCode);
        // The product is started without waiting for it: its line may come after the run ended.
        // The start reporter is waited for at most a second, so on a busy machine its line may
        // come after the install report's. Nothing can start when the product was not written.
        std::vector<TraceLine> trace = ReadTrace(trace_);
        for (int i = 0; i < kTracePolls && (ProductStarts(trace) < c.starts || StartReports(trace) == 0);
             ++i, trace = ReadTrace(trace_))
            Sleep(100);
        EXPECT_EQ(c.starts, ProductStarts(trace));
        EXPECT_EQ(1u, StartReports(trace));
    }
    RemoveTree(defaultDir);
}

// The user owns the quick-launch folder and everything in it: one made a link to a folder the
// user may not write (the all-users StartUp folder, whose programs start at every user's logon)
// gets nothing from the elevated installer; the other shortcuts are still made.
TEST_F(FullInstall, PerUserShortcutFolderThatIsALinkIsLeftOut) {
    const fs::path startup = SpecialFolder(CSIDL_COMMON_STARTUP);
    const fs::path elsewhere = kRoot / L"elsewhere";
    struct Case {
        const char* what;
        fs::path linked;   // made a link to target
        fs::path target;
        fs::path written;  // the per-user shortcut still written, or empty
    } cases[] = {
        {"the pinned-taskbar folder", PinnedFolder(), startup, QuickLaunchFolder() / (kName + L".lnk")},
        {"the quick-launch folder", QuickLaunchFolder(), elsewhere, {}},
    };
    const fs::path saved = QuickLaunchFolder().wstring() + L"-saved";
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        ForgetEarlierInstalls();
        RemoveTree(elsewhere);
        fs::create_directories(elsewhere / L"User Pinned" / L"TaskBar");
        fs::create_directories(startup);
        std::error_code ignored;
        fs::remove(startup / (kName + L".lnk"), ignored);
        ASSERT_TRUE(MoveFileW(c.linked.c_str(), saved.c_str())) << GetLastError();
        ASSERT_TRUE(MakeUnixLink(c.linked, c.target));

        const RunResult run = Install({L"/verysilent", L"x", dir_.wstring(), L"0"});
        const std::vector<std::wstring> inTarget = FileNamesIn(c.target);
        const std::vector<std::wstring> inTargetPinned = FileNamesIn(c.target / L"User Pinned" / L"TaskBar");
        const bool writtenThere = c.written.empty() || fs::exists(c.written);
        ASSERT_TRUE(RemoveUnixPath(c.linked));
        ASSERT_TRUE(MoveFileW(saved.c_str(), c.linked.c_str())) << GetLastError();

        EXPECT_EQ(2u, run.exitCode);
        EXPECT_EQ(0, std::count(inTarget.begin(), inTarget.end(), kName + L".lnk"));
        EXPECT_EQ(0, std::count(inTargetPinned.begin(), inTargetPinned.end(), kName + L".lnk"));
        EXPECT_TRUE(writtenThere);
        EXPECT_TRUE(fs::exists(DesktopFolder() / (kName + L".lnk")));
    }
    RemoveTree(elsewhere);
}

// An earlier installation's data file lies in the install directory, which others may write to:
// the desktop entry and the uninstall entries it names go only when they belong to this
// directory, never another product's or a user's file.
TEST_F(FullInstall, AnEarlierDataFileRemovesOnlyItsOwn) {
    const std::wstring id = L"VtForeign";
    const fs::path other = kRoot / L"other";
    struct Case {
        const char* what;
        std::string nameField;
        std::wstring desktopFile;
        fs::path shortcutTarget;  // empty: the desktop file holds plain bytes
        std::wstring location;    // InstallLocation of <id>, or empty
        std::wstring uninstaller; // UninstallString of <id>_is1, or empty
        bool desktopGoes, keysGo;
    } cases[] = {
        {"a plain file named by the first field", "vt-notes.docx", L"vt-notes.docx", {}, L"", L"", false, false},
        {"another product's shortcut and entries", "", id + L".lnk", other / L"app.exe", other.wstring(),
         L"\"" + other.wstring() + L"\\unins000.exe\"", false, false},
        {"the earlier installation's own", "", id + L".lnk", dir_ / L"vemtar.exe", dir_.wstring() + L"\\",
         L"\"" + dir_.wstring() + L"\\unins000.exe\" /SILENT", true, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        RemoveTree(dir_);
        LeaveEarlierInstallation(dir_);
        std::string data(448, '\0');
        data.replace(0, c.nameField.size(), c.nameField);
        data.replace(64, id.size(), std::string(id.begin(), id.end()));
        WriteBytes(dir_ / L"unins000.dat", data);
        const fs::path desktopFile = DesktopFolder() / c.desktopFile;
        if (c.shortcutTarget.empty()) {
            WriteBytes(desktopFile, "a user's document");
        } else {
            ASSERT_TRUE(WriteShortcut(desktopFile, c.shortcutTarget));
        }
        const std::wstring key = kUninstallRoot + L"\\" + id;
        SetRegistryString(HKEY_LOCAL_MACHINE, key, L"DisplayName", id);
        SetRegistryString(HKEY_LOCAL_MACHINE, key + L"_is1", L"DisplayName", id);
        if (!c.location.empty()) SetRegistryString(HKEY_LOCAL_MACHINE, key, L"InstallLocation", c.location);
        if (!c.uninstaller.empty())
            SetRegistryString(HKEY_LOCAL_MACHINE, key + L"_is1", L"UninstallString", c.uninstaller);

        EXPECT_EQ(2u, Install({L"/verysilent", L"x", dir_.wstring(), L"0"}).exitCode);
        EXPECT_EQ(!c.desktopGoes, fs::exists(desktopFile));
        EXPECT_EQ(!c.keysGo, RegistryKeyExists(HKEY_LOCAL_MACHINE, key));
        EXPECT_EQ(!c.keysGo, RegistryKeyExists(HKEY_LOCAL_MACHINE, key + L"_is1"));
        std::error_code ignored;
        fs::remove(desktopFile, ignored);
        DeleteRegistryTree(HKEY_LOCAL_MACHINE, key);
        DeleteRegistryTree(HKEY_LOCAL_MACHINE, key + L"_is1");
    }
}

TEST_F(FullInstall, InnoSetupLeftoversAreCleanedUp) {
    const std::wstring id = L"VemtarOld";
    std::string inno(448, '\0');
    inno.replace(0, 28, "Inno Setup Uninstall Log (b)");
    inno.replace(64, 9, "VemtarOld");
    LeaveEarlierInstallation(dir_);
    WriteBytes(dir_ / L"unins000.dat", inno);
    // What that installer left: its entries name this directory, its shortcut points into it.
    SetRegistryString(HKEY_LOCAL_MACHINE, kUninstallRoot + L"\\" + id, L"InstallLocation", dir_.wstring() + L"\\");
    SetRegistryString(HKEY_LOCAL_MACHINE, kUninstallRoot + L"\\" + id + L"_is1", L"UninstallString",
                      L"\"" + dir_.wstring() + L"\\unins000.exe\"");
    ASSERT_TRUE(WriteShortcut(DesktopFolder() / (id + L".lnk"), dir_ / L"vemtar.exe"));
    WriteBytes(DesktopFolder() / L"Inno Setup Uninstall Log (b)", "not a shortcut");

    ASSERT_EQ(2u, Install({L"/verysilent", L"x", dir_.wstring(), L"0"}).exitCode);
    EXPECT_FALSE(RegistryKeyExists(HKEY_LOCAL_MACHINE, kUninstallRoot + L"\\" + id));
    EXPECT_FALSE(RegistryKeyExists(HKEY_LOCAL_MACHINE, kUninstallRoot + L"\\" + id + L"_is1"));
    EXPECT_FALSE(fs::exists(DesktopFolder() / (id + L".lnk")));
    EXPECT_TRUE(fs::exists(DesktopFolder() / L"Inno Setup Uninstall Log (b)"));
    EXPECT_TRUE(fs::exists(DesktopFolder() / (kName + L".lnk")));
    fs::remove(DesktopFolder() / L"Inno Setup Uninstall Log (b)");
}

}  // namespace
}  // namespace e2e
