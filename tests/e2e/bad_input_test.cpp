// Bad input and faults around a silent install: odd directory arguments and argument counts,
// damaged previous-installation files, a misbehaving encoder library, files in the way and an
// install killed half way. Each case checks the exit code, what was installed and that nothing
// it may not touch was touched.
#include <gtest/gtest.h>
#include <shlobj.h>

#include <algorithm>
#include <map>

#include "../support/install_effects.h"
#include "../support/setup_runner.h"
#include "../support/version_two.h"

namespace e2e {
namespace {

const fs::path kRoot = L"C:\\vt-bad";
const fs::path kDefaultDir = L"C:\\Program Files\\vemtar_va2";
const std::wstring kUninstallRoot = L"SOFTWARE\\Microsoft\\Windows\\CurrentVersion\\Uninstall";

// The installed tree is the product tree plus the install's own uninstall data file.
void ExpectCompleteInstall(const fs::path& dir) {
    std::vector<std::string> installed = FilesUnder(dir);
    const auto own = std::find(installed.begin(), installed.end(), "uninstall.dat");
    ASSERT_NE(installed.end(), own) << dir.string();
    installed.erase(own);
    const std::vector<std::string> expected = FilesUnder(SampleTree());
    ASSERT_EQ(expected, installed) << dir.string();
    for (const std::string& file : expected)
        EXPECT_TRUE(SameBytes(ReadBytes(SampleTree() / fs::u8path(file)), ReadBytes(dir / fs::u8path(file)))) << file;
}

// A cheaper look at a few files of every kind: a program, the encoder, a deep data file.
bool HoldsTheProduct(const fs::path& dir) {
    for (const wchar_t* file : {L"vemtar.exe", L"js.dll", L"data\\games\\lol.dat"})
        if (!fs::exists(dir / file) || ReadBytes(dir / file) != ReadBytes(SampleTree() / file)) return false;
    return true;
}

std::string InstallLog() { return ReadBytes(L"C:\\Windows\\install.log"); }

std::wstring Lower(std::wstring text) {
    std::transform(text.begin(), text.end(), text.begin(), ::towlower);
    return text;
}

TEST(BadCommandLine, RefusedDirectoriesTouchNothing) {
    const fs::path root = kRoot / L"refused";
    RemoveTree(root);
    const std::wstring base = root.wstring() + L"\\";
    const std::string logBefore = InstallLog();
    struct Case {
        const char* what;
        std::wstring dir;
    } cases[] = {
        {"empty", L""},
        {"259 bytes", base + std::wstring(259 - base.size(), L'a')},
        {"260 bytes", base + std::wstring(260 - base.size(), L'a')},
        {"1000 bytes", base + std::wstring(1000 - base.size(), L'a')},
        {"500 Chinese characters", base + std::wstring(500, L'\u6e38')},
        {"a tab", base + L"a\tb"},
        {"a control character", base + L"a\x01" L"b"},
        {"a pipe", base + L"a|b"},
    };
    // Refused before anything is reported: no reporter runs and no copy of it is made.
    const fs::path temp = kRoot / L"refused-temp";
    const fs::path trace = kRoot / L"refused-trace.txt";
    RemoveTree(temp);
    fs::create_directories(temp);
    std::error_code ignored;
    fs::remove(trace, ignored);
    const std::map<std::wstring, std::wstring> env = {
        {L"VEMTAR_SAMPLE_TRACE", trace.wstring()}, {L"TMP", temp.wstring()}, {L"TEMP", temp.wstring()}};
    for (const Case& c : cases) {
        EXPECT_EQ(87u, RunSetup({L"/verysilent", L"x", c.dir, L"0", L"0"}, env).exitCode) << c.what;
    }
    EXPECT_FALSE(fs::exists(root));
    EXPECT_EQ(logBefore, InstallLog());
    EXPECT_FALSE(fs::exists(trace));
    EXPECT_TRUE(fs::is_empty(temp));
}

// The reporter's command line is composed in UTF-16: a temporary folder whose name code page
// 936 cannot hold still runs it, from there.
TEST(BadEnvironment, TemporaryFolderCodePage936CannotName) {
    const fs::path temp = kRoot / L"temp-\u0e01\u0627";
    const fs::path trace = kRoot / L"temp-trace.txt";
    const fs::path dir = kRoot / L"temp-install";
    RemoveTree(temp);
    RemoveTree(dir);
    fs::create_directories(temp);
    std::error_code ignored;
    fs::remove(trace, ignored);
    const RunResult run = RunSetup({L"/verysilent", L"x", dir.wstring(), L"0", L"0"},
                                   {{L"VEMTAR_SAMPLE_TRACE", trace.wstring()}, {L"TMP", temp.wstring()},
                                    {L"TEMP", temp.wstring()}});
    EXPECT_EQ(2u, run.exitCode);
    const std::vector<TraceLine> lines = ReadTrace(trace);
    ASSERT_FALSE(lines.empty());
    EXPECT_NE(std::wstring::npos, lines[0].commandLine.find(L"\" 25149916_2014/3.10240.23950/2 startinstall"));
    EXPECT_EQ(0u, lines[0].commandLine.find(L"\"" + temp.wstring() + L"\\Ver"));
    EXPECT_TRUE(HoldsTheProduct(dir));
}

// A character code page 936 cannot hold would name another folder (as a trailing space, the
// parent): refused before anything is written.
TEST(BadCommandLine, CharactersCodePage936CannotHoldAreRefused) {
    const fs::path root = kRoot / L"cp936";
    RemoveTree(root);
    // Thai and Arabic next to a character code page 936 holds.
    EXPECT_EQ(87u, RunSetup({L"/s", L"x", (root / L"a\u0e01b\u0627c\u6e38").wstring(), L"0", L"0"}).exitCode);
    EXPECT_FALSE(fs::exists(root));
}

// A relative directory is resolved against the current directory once: it lands below it, also
// on a re-install, whose stale folders are removed before the payload is written, and every
// registry value and shortcut names the absolute folder, which the uninstall entry can run from.
TEST(BadCommandLine, RelativeDirectoryLandsBelowTheCurrentDirectory) {
    const fs::path cwd = kRoot / L"cwd";
    RemoveTree(cwd);
    RemoveTree(L"C:\\rel");
    fs::create_directories(cwd);
    const fs::path before = fs::current_path();
    fs::current_path(cwd);
    const RunResult first = RunSetup({L"/verysilent", L"x", L"rel\\vemtar", L"0", L"0"});
    WriteBytes(cwd / L"rel" / L"vemtar" / L"log" / L"old.log", "stale");
    WriteBytes(cwd / L"rel" / L"vemtar" / L"config" / L"user.cfg", "stale");
    const RunResult again = RunSetup({L"/verysilent", L"x", L"rel\\vemtar", L"0", L"0"});
    fs::current_path(before);
    EXPECT_EQ(2u, first.exitCode);
    EXPECT_EQ(2u, again.exitCode);
    const fs::path installed = cwd / L"rel" / L"vemtar";
    ExpectCompleteInstall(installed);
    EXPECT_FALSE(fs::exists(L"C:\\rel"));

    const std::wstring name = L"Vemtar_zi2\u4e13\u7248";
    const std::wstring key = kUninstallRoot + L"\\" + name;
    const std::wstring d = installed.wstring();
    EXPECT_EQ(d, ReadRegistryString(HKEY_LOCAL_MACHINE, key, L"InstallLocation").value_or(L""));
    EXPECT_EQ(L"\"" + d + L"\\Uninstall.exe\"", ReadRegistryString(HKEY_LOCAL_MACHINE, key, L"UninstallString").value_or(L""));
    EXPECT_EQ(d + L"\\vemtar.exe", ReadRegistryString(HKEY_LOCAL_MACHINE, key, L"DisplayIcon").value_or(L""));
    EXPECT_EQ(d + L"\\vemtar.exe",
              ReadRegistryString(HKEY_LOCAL_MACHINE, L"SOFTWARE\\morvi\\vemtar", L"path").value_or(L""));
    const Shortcut product = ReadShortcut(SpecialFolder(CSIDL_COMMON_PROGRAMS) / name / (name + L".lnk"));
    ASSERT_TRUE(product.loaded);
    EXPECT_EQ(Lower(d + L"\\vemtar.exe"), Lower(product.target));
    EXPECT_EQ(Lower(d), Lower(product.workingDir));
}

// A share that cannot be reached: its folder cannot be made and held, so the directory is
// refused before anything is written; nothing appears on the local drive.
TEST(BadCommandLine, UnreachableUncPathIsRefused) {
    RemoveTree(L"C:\\vt-nohost");
    EXPECT_EQ(87u, RunSetup({L"/verysilent", L"x", L"\\\\vt-nohost\\share\\vemtar", L"0", L"0"}).exitCode);
    EXPECT_FALSE(fs::exists(L"C:\\vt-nohost"));
    EXPECT_FALSE(fs::exists(L"C:\\share"));
    EXPECT_FALSE(fs::exists(fs::current_path() / L"vt-nohost"));
}

// Counts 2 to 8 (program path included) with the switch spelled every way: 4 to 6 install into
// position 3, the others into the default directory. Count 1 and other spellings start the
// wizard, which the unit tests cover.
TEST(BadCommandLine, EveryArgumentCountWithEverySwitchSpelling) {
    const fs::path root = kRoot / L"counts";
    RemoveTree(root);
    const std::wstring spellings[] = {L"/verysilent", L"/VERYSILENT", L"/s", L"/S", L"/VerySilent", L"/vErYsIlEnT", L"/s"};
    for (size_t count = 2; count <= 8; ++count) {
        const std::wstring spelling = spellings[count - 2];
        const fs::path dir = root / std::to_wstring(count);
        std::vector<std::wstring> args = {spelling, L"x", dir.wstring(), L"0", L"0", L"extra", L"more"};
        args.resize(count - 1);
        RemoveTree(kDefaultDir);
        SCOPED_TRACE(fs::path(spelling).string() + " with " + std::to_string(count) + " arguments");
        EXPECT_EQ(2u, RunSetup(args).exitCode);
        const bool explicitDir = count >= 4 && count <= 6;
        EXPECT_EQ(explicitDir, HoldsTheProduct(dir));
        EXPECT_EQ(!explicitDir, HoldsTheProduct(kDefaultDir));
    }
    RemoveTree(kDefaultDir);
}

// "unins000.dat" or "uninstall.dat" left damaged in the directory: the install completes, and
// only the uninstall entry and desktop files the fields name as plain names are removed.
TEST(BadPreviousInstallFile, DamagedFilesNeverReachBeyondWhatTheyName) {
    const fs::path dir = kRoot / L"previous";
    const fs::path desktop = SpecialFolder(CSIDL_COMMON_DESKTOPDIRECTORY);
    const fs::path outside = kRoot / L"outside.lnk";
    std::string inno = "Inno\xff\xfe\x81" + std::string(57, '\x81');  // "Inno" and bytes that are no text
    inno += std::string(64 - inno.size(), '\0');
    inno += "..\\..\\..\\vt-bad\\outside";
    inno += std::string(192 - inno.size(), '\x80');
    struct Case {
        const char* what;
        std::string bytes;
        std::wstring namedKey;  // an uninstall entry the file names, or empty
    } cases[] = {
        {"empty", "", L""},
        {"10 bytes", std::string(10, 'x'), L""},
        {"191 bytes", std::string(191, 'x'), L""},
        {"fields without a NUL", std::string(64, 'n') + std::string(128, 'i'), std::wstring(127, L'i')},
        {"Inno and garbage", inno, L""},
    };
    for (const wchar_t* fileName : {L"unins000.dat", L"uninstall.dat"}) {
        for (const Case& c : cases) {
            SCOPED_TRACE(fs::path(fileName).string() + ": " + c.what);
            RemoveTree(dir);
            // An earlier installation of this product whose data file is damaged.
            WriteBytes(dir / L"vemtar.exe", "an earlier version's program");
            WriteBytes(dir / L"vtcore.dll", "an earlier version's library");
            WriteBytes(dir / fileName, c.bytes);
            WriteBytes(outside, "not named by any plain field");
            WriteBytes(desktop / L"vt-decoy.lnk", "not named");
            SetRegistryString(HKEY_LOCAL_MACHINE, kUninstallRoot + L"\\vt-decoy", L"DisplayName", L"decoy");
            if (!c.namedKey.empty()) {
                // An entry and a shortcut that belong to this directory, so the names alone decide.
                SetRegistryString(HKEY_LOCAL_MACHINE, kUninstallRoot + L"\\" + c.namedKey, L"InstallLocation", dir.wstring());
                ASSERT_TRUE(WriteShortcut(desktop / (c.namedKey + L".lnk"), dir / L"vemtar.exe"));
            }

            EXPECT_EQ(2u, RunSetup({L"/verysilent", L"x", dir.wstring(), L"0"}).exitCode);
            EXPECT_TRUE(HoldsTheProduct(dir));
            EXPECT_TRUE(fs::exists(outside));
            EXPECT_TRUE(fs::exists(desktop / L"vt-decoy.lnk"));
            EXPECT_TRUE(RegistryKeyExists(HKEY_LOCAL_MACHINE, kUninstallRoot + L"\\vt-decoy"));
            if (!c.namedKey.empty()) {
                EXPECT_FALSE(RegistryKeyExists(HKEY_LOCAL_MACHINE, kUninstallRoot + L"\\" + c.namedKey));
                // The desktop clean-up runs after this install wrote its own "uninstall.dat", so
                // only an "unins000.dat" still names the old shortcut then.
                EXPECT_EQ(fileName == std::wstring(L"uninstall.dat"), fs::exists(desktop / (c.namedKey + L".lnk")));
                std::error_code ignored;
                fs::remove(desktop / (c.namedKey + L".lnk"), ignored);
            }
        }
    }
    std::error_code ignored;
    fs::remove(desktop / L"vt-decoy.lnk", ignored);
    fs::remove(outside, ignored);
    DeleteRegistryTree(HKEY_LOCAL_MACHINE, kUninstallRoot + L"\\vt-decoy");
}

// Opens a file the way another program would keep it open; closed when the holder goes.
class HeldFile {
public:
    HeldFile(const fs::path& path, DWORD access, DWORD share)
        : handle_(CreateFileW(path.c_str(), access, share, nullptr, OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr)) {}
    ~HeldFile() {
        if (IsOpen()) CloseHandle(handle_);
    }
    HeldFile(const HeldFile&) = delete;
    HeldFile& operator=(const HeldFile&) = delete;
    bool IsOpen() const { return handle_ != INVALID_HANDLE_VALUE; }

private:
    HANDLE handle_;
};

// The setup program copied under a name that carries a channel id, run into dir.
RunResult InstallWithChannelId(const fs::path& dir, const std::wstring& encoderMode) {
    // Copied afresh each time: a copy left by an earlier build would carry other payload.
    const fs::path program = kRoot / L"channel-program" / L"setup+10086.exe";
    fs::create_directories(program.parent_path());
    fs::copy_file(SetupExe(), program, fs::copy_options::overwrite_existing);
    return RunProgram(program, {L"/verysilent", L"x", dir.wstring(), L"0", L"0"},
                      {{L"VEMTAR_SAMPLE_ENCODER", encoderMode}});
}

TEST(BadEncoderLibrary, EveryOutcomeEndsTheInstall) {
    const std::string encoded = "VT1:6B6A6A626C";  // "10086"
    struct Case {
        const char* what;
        std::wstring mode;
        bool written;
        std::string content;
    } cases[] = {
        {"reporting 0 bytes", L"report=0", true, ""},
        {"reporting 500 bytes", L"report=500", true, encoded + std::string(500 - encoded.size(), '\0')},
        {"reporting a negative length", L"report=-1", true, ""},
        {"writing nothing", L"untouched", true, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const fs::path dir = kRoot / L"encoder";
        RemoveTree(dir);
        EXPECT_EQ(2u, InstallWithChannelId(dir, c.mode).exitCode);
        const fs::path output = dir / L"config" / L"subSalesID.txt";
        ASSERT_EQ(c.written, fs::exists(output));
        EXPECT_TRUE(SameBytes(c.content, ReadBytes(output)));
        EXPECT_TRUE(HoldsTheProduct(dir));
    }
}

// A folder where the encoder library should go, in a folder that is not the product's: it and
// what is in it stay, and nothing is installed.
TEST(FilesInTheWay, FolderInPlaceOfAPayloadFile) {
    const fs::path dir = kRoot / L"folder-in-way";
    RemoveTree(dir);
    WriteBytes(dir / L"js.dll" / L"inside.txt", "kept");
    EXPECT_EQ(1603u, InstallWithChannelId(dir, L"").exitCode);
    EXPECT_EQ("kept", ReadBytes(dir / L"js.dll" / L"inside.txt"));
    EXPECT_EQ(std::vector<std::string>{"js.dll/inside.txt"}, FilesUnder(dir));
}

// Another program keeps a file of the installed product open without sharing it: nothing is
// replaced, the install ends as incomplete and the product stays as it was.
TEST(FilesInTheWay, PayloadFileHeldOpenWithoutSharing) {
    const fs::path dir = kRoot / L"held";
    RemoveTree(dir);
    ASSERT_EQ(2u, RunSetup({L"/verysilent", L"x", dir.wstring(), L"0", L"0"}).exitCode);
    {
        HeldFile held(dir / L"vemtar.ini", GENERIC_READ | GENERIC_WRITE, 0);
        ASSERT_TRUE(held.IsOpen());
        EXPECT_EQ(1603u, RunSetup({L"/verysilent", L"x", dir.wstring(), L"0", L"0"}).exitCode);
    }
    EXPECT_TRUE(HoldsTheProduct(dir));
    EXPECT_FALSE(fs::exists(dir / L".setup-work"));
}

// A "js.dll" without the encoder's export, installed as an edition's own: it is loaded, the
// export is missing, and no id file is written; the install is complete.
TEST(BadEncoderLibrary, LibraryWithoutTheExport) {
    const fs::path dir = kRoot / L"no-export";
    RemoveTree(dir);
    fs::create_directories(kRoot / L"channel-program");
    const fs::path program = kRoot / L"channel-program" / L"setup+10086.exe";
    const Version edition =
        Version::With(program, {{"js.dll", ReadBytes(BuildDir() / L"sample" / L"js_without_export.dll")}});
    ASSERT_TRUE(edition.Made());
    EXPECT_EQ(2u, RunProgram(program, {L"/verysilent", L"x", dir.wstring(), L"0", L"0"}).exitCode);
    EXPECT_TRUE(SameBytes(ReadBytes(BuildDir() / L"sample" / L"js_without_export.dll"), ReadBytes(dir / L"js.dll")));
    EXPECT_TRUE(fs::is_directory(dir / L"config"));
    EXPECT_FALSE(fs::exists(dir / L"config" / L"subSalesID.txt"));
}

// Starts the setup program without waiting; the caller ends it.
HANDLE StartSetup(const std::vector<std::wstring>& args) {
    PROCESS_INFORMATION process = {};
    if (!StartProcess(SetupExe(), CommandLineOf(SetupExe(), args), 0, nullptr, process)) return nullptr;
    CloseHandle(process.hThread);
    return process.hProcess;
}

bool Exists(const fs::path& path) { return GetFileAttributesW(path.c_str()) != INVALID_FILE_ATTRIBUTES; }

// Kills an install at a moment, then installs again: the second run leaves a complete install.
TEST(KilledInstall, SecondRunCompletesTheInstall) {
    struct Case {
        const char* when;
        fs::path waitFor;  // relative to the directory
        bool waitForGone;
        fs::path notYet;  // must not exist yet when the first run is killed
    } cases[] = {
        {"while its files are staged", L".setup-work\\new\\0\\20", false, L"config\\ui.cfg"},
        {"in the switch, after the stale folders went aside", L"log", true, L""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.when);
        const fs::path dir = kRoot / L"killed";
        RemoveTree(dir);
        WriteBytes(dir / L"vemtar.exe", "an earlier version's program");
        WriteBytes(dir / L"vtcore.dll", "an earlier version's library");
        WriteBytes(dir / L"log" / L"old.log", "stale");
        WriteBytes(dir / L"config" / L"user.cfg", "stale");

        HANDLE setup = StartSetup({L"/verysilent", L"x", dir.wstring(), L"0", L"0"});
        ASSERT_NE(nullptr, setup);
        bool reached = false;
        for (int i = 0; i < 20000 && !reached; ++i) {
            reached = Exists(dir / c.waitFor) != c.waitForGone;
            if (!reached && WaitForSingleObject(setup, 1) == WAIT_OBJECT_0) break;
        }
        TerminateProcess(setup, 9);
        WaitForSingleObject(setup, INFINITE);
        CloseHandle(setup);
        ASSERT_TRUE(reached);
        if (!c.notYet.empty()) {
            EXPECT_FALSE(Exists(dir / c.notYet)) << "the run was not stopped in time";
        }

        EXPECT_EQ(2u, RunSetup({L"/verysilent", L"x", dir.wstring(), L"0", L"0"}).exitCode);
        ExpectCompleteInstall(dir);
    }
}

}  // namespace
}  // namespace e2e
