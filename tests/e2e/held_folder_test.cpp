// The install folder as one held, real folder: every form of directory either installs where it
// says or is refused before anything is written, a folder that is a link (or lies below one) is
// refused, and what the job writes inside after the extraction goes through the held folder, so
// a link or a file of other names planted there is never written through.
#include <gtest/gtest.h>
#include <windows.h>
#include <tlhelp32.h>

#include "../support/install_effects.h"
#include "../support/setup_runner.h"
#include "../support/unix_link.h"

namespace e2e {
namespace {

const fs::path kRoot = L"C:\\vt-held";

// What a run into the wrong place would remove or overwrite: stale folders and an uninstaller
// in a folder, each with a file of its own.
void PlantBait(const fs::path& folder) {
    for (const wchar_t* stale : {L"config", L"log", L"data"}) WriteBytes(folder / stale / L"vt-keep.txt", "keep");
    WriteBytes(folder / L"unins000.exe", "keep");
}

void ExpectBaitIntact(const fs::path& folder) {
    for (const wchar_t* stale : {L"config", L"log", L"data"})
        EXPECT_EQ("keep", ReadBytes(folder / stale / L"vt-keep.txt")) << folder.string() << " " << stale;
    EXPECT_EQ("keep", ReadBytes(folder / L"unins000.exe")) << folder.string();
    EXPECT_FALSE(fs::exists(folder / L"vemtar.exe")) << folder.string();
}

void RemoveBait(const fs::path& folder) {
    for (const wchar_t* stale : {L"config", L"log", L"data"}) RemoveTree(folder / stale);
    std::error_code ignored;
    fs::remove(folder / L"unins000.exe", ignored);
}

// Every form of a directory, with what must survive in the drive's root and in the parent: a
// form that names the root or the parent for some call is refused (87) before anything is
// written; one that names its own folder installs there completely (2).
TEST(DirectoryForms, EachFormInstallsWhereItSaysOrIsRefused) {
    SKIP_UNLESS_SETUP_RUNS();
    const fs::path parent = kRoot / L"forms";
    ASSERT_TRUE(RemoveUnixPath(kRoot));
    PlantBait(L"C:\\");
    PlantBait(parent);
    struct Case {
        const char* what;
        std::wstring dir;
        unsigned long exitCode;
        const wchar_t* installedIn;  // below parent (or a share), for a complete install
    } cases[] = {
        {"a device path whose .. climbs past the drive", L"\\\\.\\C:\\..\\C:\\", 87, nullptr},
        {"the same two levels down", L"\\\\.\\C:\\x\\..\\..\\C:\\", 87, nullptr},
        {"Korean, which code page 936 cannot hold", parent.wstring() + L"\\\uac8c\uc784", 87, nullptr},
        {"a name of dots", parent.wstring() + L"\\...", 87, nullptr},
        {"a name ending in a dot", parent.wstring() + L"\\vt.", 87, nullptr},
        {"a question mark", parent.wstring() + L"\\vt?", 87, nullptr},
        {"trailing spaces", parent.wstring() + L"\\spaces   ", 2, L"spaces"},
        {"a device path to a folder", L"\\\\.\\" + parent.wstring() + L"\\device", 2, L"device"},
        {"the other device prefix", L"\\\\?\\" + parent.wstring() + L"\\literal", 2, L"literal"},
        // A share reached through the prefix's dosdevices/unc, set up below: its folder is made
        // from below the share's root.
        {"a reachable share", L"\\\\vtserver\\vtshare\\unc", 2, L"\\\\vtserver\\vtshare\\unc"},
        {"a share that cannot be reached", L"\\\\vt-nohost\\share\\unc", 87, nullptr},
    };
    ASSERT_TRUE(MakeUncShare(L"vtserver", L"vtshare"));
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        std::vector<std::wstring> said;
        EXPECT_EQ(c.exitCode, RunSetupDebugged({L"/verysilent", L"x", c.dir, L"0", L"0"}, said).exitCode)
            << (said.empty() ? std::string() : fs::path(said.back()).string());
        ExpectBaitIntact(L"C:\\");
        ExpectBaitIntact(parent);
        if (c.installedIn) {
            const fs::path installed = c.installedIn[0] == L'\\' ? fs::path(c.installedIn) : parent / c.installedIn;
            EXPECT_TRUE(SameBytes(ReadBytes(SampleTree() / L"vemtar.exe"), ReadBytes(installed / L"vemtar.exe")));
            EXPECT_TRUE(SameBytes(ReadBytes(SampleTree() / L"data\\games\\lol.dat"),
                                  ReadBytes(installed / L"data\\games\\lol.dat")));
        }
    }
    RemoveBait(L"C:\\");
    EXPECT_TRUE(RemoveUncShare(L"vtserver"));
    EXPECT_TRUE(RemoveUnixPath(kRoot));
}

// An install folder that is a link (a junction any user can make; a Unix link under Wine), or
// lies below one, would have the install delete and write in the link's target: refused before
// anything is written there.
TEST(HeldFolder, ALinkedInstallFolderOrAFolderAboveIsRefused) {
    SKIP_UNLESS_SETUP_RUNS();
    ASSERT_TRUE(RemoveUnixPath(kRoot));
    const fs::path target = kRoot / L"target";
    PlantBait(target);
    struct Case {
        const char* what;
        fs::path link;
        fs::path installDir;
    } cases[] = {
        {"the install folder itself", kRoot / L"vt", kRoot / L"vt"},
        {"a folder above it", kRoot / L"above", kRoot / L"above" / L"vt"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        ASSERT_TRUE(MakeUnixLink(c.link, target));
        const std::vector<std::string> before = FilesUnder(target);
        EXPECT_EQ(87u, RunSetup({L"/verysilent", L"x", c.installDir.wstring(), L"0", L"0"}).exitCode);
        ExpectBaitIntact(target);
        EXPECT_EQ(before, FilesUnder(target));
        EXPECT_FALSE(fs::exists(target / L"vt"));
        EXPECT_TRUE(RemoveUnixPath(c.link));
    }
    EXPECT_TRUE(RemoveUnixPath(kRoot));
}

// A hard link planted at an installed product's uninstall.dat to a file outside: moved aside and
// replaced by a new file of its own, or, while its other name is held open without delete
// sharing, the upgrade changes nothing; never written through.
TEST(HeldFolder, AHardLinkAtTheUninstallDataIsNeverWrittenThrough) {
    SKIP_UNLESS_SETUP_RUNS();
    ASSERT_TRUE(RemoveUnixPath(kRoot));
    const fs::path dir = kRoot / L"hardlink";
    const fs::path victim = kRoot / L"victim.ini";
    for (const bool heldOpen : {false, true}) {
        SCOPED_TRACE(heldOpen ? "held open without delete sharing" : "not held open");
        RemoveTree(dir);
        ASSERT_EQ(2u, RunSetup({L"/verysilent", L"x", dir.wstring(), L"0", L"0"}).exitCode);
        fs::remove(dir / L"uninstall.dat");
        WriteBytes(victim, "[another program's settings]");
        ASSERT_TRUE(CreateHardLinkW((dir / L"uninstall.dat").c_str(), victim.c_str(), nullptr)) << GetLastError();
        HANDLE held = INVALID_HANDLE_VALUE;
        if (heldOpen) {
            held = CreateFileW(victim.c_str(), GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr, OPEN_EXISTING,
                               FILE_ATTRIBUTE_NORMAL, nullptr);
            ASSERT_NE(INVALID_HANDLE_VALUE, held);
        }
        EXPECT_EQ(heldOpen ? 1603u : 2u, RunSetup({L"/verysilent", L"x", dir.wstring(), L"0", L"0"}).exitCode);
        if (held != INVALID_HANDLE_VALUE) CloseHandle(held);
        EXPECT_EQ("[another program's settings]", ReadBytes(victim));
        if (!heldOpen) {
            EXPECT_EQ(832u, ReadBytes(dir / L"uninstall.dat").size());
        }
    }
    EXPECT_TRUE(RemoveUnixPath(kRoot));
}

// Ends every stand-in that stayed, started from folder.
void EndStandInsBelow(const fs::path& folder) {
    const HANDLE snapshot = CreateToolhelp32Snapshot(TH32CS_SNAPPROCESS, 0);
    PROCESSENTRY32W entry = {};
    entry.dwSize = sizeof entry;
    for (BOOL more = Process32FirstW(snapshot, &entry); more; more = Process32NextW(snapshot, &entry)) {
        const HANDLE process =
            OpenProcess(PROCESS_TERMINATE | PROCESS_QUERY_LIMITED_INFORMATION, FALSE, entry.th32ProcessID);
        if (!process) continue;
        wchar_t image[MAX_PATH];
        DWORD units = MAX_PATH;
        if (QueryFullProcessImageNameW(process, 0, image, &units) &&
            _wcsnicmp(image, folder.c_str(), folder.wstring().size()) == 0) {
            TerminateProcess(process, 0);
        }
        CloseHandle(process);
    }
    CloseHandle(snapshot);
}

// A file link put at config\subSalesID.txt while the job runs (here while the install report
// runs, after the extraction and before the channel id is written) is never written through.
TEST(HeldFolder, ALinkPutInConfigDuringTheRunIsNeverWrittenThrough) {
    SKIP_UNLESS_SETUP_RUNS();
    ASSERT_TRUE(RemoveUnixPath(kRoot));
    const fs::path dir = kRoot / L"swap";
    const fs::path victim = kRoot / L"victim.ini";
    const fs::path trace = kRoot / L"trace.txt";
    fs::create_directories(kRoot);
    WriteBytes(victim, "[another program's settings]");
    const fs::path program = kRoot / L"setup+10086.exe";
    ASSERT_TRUE(CopyFileW(SetupExe().c_str(), program.c_str(), FALSE));
    // The install report stays, as a slow one would: the job waits for it up to 3 s. So does the
    // reporter, in a temporary folder below kRoot, where both are ended afterwards.
    const fs::path temp = kRoot / L"temp";
    fs::create_directories(temp);
    std::vector<wchar_t> env = EnvironmentBlock({{L"VEMTAR_SAMPLE_TRACE", trace.wstring()},
                                                 {L"VEMTAR_SAMPLE_STAY", L"1"},
                                                 {L"TMP", temp.wstring()},
                                                 {L"TEMP", temp.wstring()}});
    PROCESS_INFORMATION process = {};
    ASSERT_TRUE(StartProcess(program, CommandLineOf(program, {L"/verysilent", L"x", dir.wstring(), L"0", L"0"}),
                             CREATE_UNICODE_ENVIRONMENT, env.data(), process));
    bool reportRuns = false;
    for (int i = 0; i < 1500 && !reportRuns; ++i) {
        for (const TraceLine& line : ReadTrace(trace))
            reportRuns = reportRuns || _wcsicmp(line.program.c_str(), L"RerararAdezoda.exe") == 0;
        if (!reportRuns) Sleep(20);
    }
    ASSERT_TRUE(reportRuns);
    EXPECT_TRUE(MakeUnixLink(dir / L"config" / L"subSalesID.txt", victim));
    const DWORD exitCode = ExitCodeAfterWaiting(process, 120000);
    EndStandInsBelow(kRoot);
    EXPECT_EQ(2u, exitCode);
    EXPECT_EQ("[another program's settings]", ReadBytes(victim));
    EXPECT_TRUE(RemoveUnixPath(kRoot));
}

// A stale folder 10,000 deep: the removal walks it without recursion, with one handle per level
// up to its depth bound, moving what lies deeper up into the stale folder and walking it from
// there: it is gone; the job ends with its exit code, and a second install gets 2, not 1618
// (the first run's mutex went with its process).
TEST(HeldFolder, AStaleFolderTenThousandDeepIsRemovedAndTheNextInstallCompletes) {
    SKIP_UNLESS_SETUP_RUNS();
    ASSERT_TRUE(RemoveUnixPath(kRoot));
    const fs::path dir = kRoot / L"deep";
    ASSERT_EQ(2u, RunSetup({L"/verysilent", L"x", dir.wstring(), L"0", L"0"}).exitCode);
    fs::create_directories(dir / L"log");
    ASSERT_TRUE(MakeDeepUnixTree(dir / L"log", L"d", 10000));
    EXPECT_EQ(2u, RunSetup({L"/verysilent", L"x", dir.wstring(), L"0", L"0"}).exitCode);
    EXPECT_FALSE(fs::exists(dir / L"log"));
    EXPECT_EQ(std::string::npos, ReadBytes(L"C:\\Windows\\install.log").find("stale folder left"));
    EXPECT_EQ(2u, RunSetup({L"/verysilent", L"x", dir.wstring(), L"0", L"0"}).exitCode);
    EXPECT_EQ(ReadBytes(SampleTree() / L"vemtar.exe"), ReadBytes(dir / L"vemtar.exe"));
    EXPECT_TRUE(RemoveUnixPath(kRoot));
}

}  // namespace
}  // namespace e2e
