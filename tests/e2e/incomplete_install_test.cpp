// A silent install that could not write every payload file says so: exit code 1603, one debugger
// line and one install-log line naming the first file and its error, and the product is not
// started. Two installers never run at once: the second ends with 1618 before it touches anything.
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <regex>

#include "../support/install_effects.h"
#include "../support/setup_runner.h"
#include "../support/version_two.h"
#include "../support/wizard_driver.h"

namespace e2e {
namespace {

const fs::path kRoot = L"C:\\vt-incomplete";
const fs::path kTrace = kRoot / L"trace.txt";

size_t TraceCount(const std::wstring& needle) {
    size_t count = 0;
    for (const TraceLine& line : ReadTrace(kTrace))
        count += (line.program + L" " + line.commandLine).find(needle) != std::wstring::npos;
    return count;
}

std::vector<std::wstring> SetupLines(const std::vector<std::wstring>& debugLines) {
    std::vector<std::wstring> own;
    for (const std::wstring& line : debugLines)
        if (line.rfind(L"vemtar setup: ", 0) == 0) own.push_back(line);
    return own;
}

// A folder that is not the product's, with something at a payload path: refused before any
// change, with one debugger line and the log started afresh with the same line.
TEST(IncompleteInstall, SilentRunsSayWhatWasNotWritten) {
    SKIP_UNLESS_SETUP_RUNS();
    struct Case {
        const char* what;
        std::function<void(const fs::path&)> prepare;
        unsigned long exitCode;
        std::wstring line;  // the debugger and log line; empty for a complete install
    } cases[] = {
        {"another program's file at a payload path",
         [](const fs::path& dir) { WriteBytes(dir / L"vemtar.ini", "another program's"); }, 1603,
         L"another program's file is in the way: vemtar.ini (error 80), nothing was changed"},
        {"a folder in place of a payload file",
         [](const fs::path& dir) { WriteBytes(dir / L"js.dll" / L"inside.txt", "kept"); }, 1603,
         L"another program's file is in the way: js.dll (error 80), nothing was changed"},
        {"a file in place of a payload folder", [](const fs::path& dir) { WriteBytes(dir / L"data", "a file"); },
         1603, L""},
        {"nothing in the way", [](const fs::path&) {}, 2, L""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const fs::path dir = kRoot / L"dir";
        RemoveTree(dir);
        std::error_code ignored;
        fs::remove(kTrace, ignored);
        c.prepare(dir);
        const std::vector<std::string> before = FilesUnder(dir);
        std::vector<std::wstring> debugLines;
        const RunResult run = RunSetupDebugged({L"/verysilent", L"x", dir.wstring(), L"1", L"0"}, debugLines,
                                               {{L"VEMTAR_SAMPLE_TRACE", kTrace.wstring()}});
        ASSERT_TRUE(run.started);
        EXPECT_EQ(c.exitCode, run.exitCode);
        const std::vector<std::wstring> log = ReadCrLfLines(L"C:\\Windows\\install.log");
        ASSERT_FALSE(log.empty());
        const std::vector<std::wstring> own = SetupLines(debugLines);
        if (c.exitCode == 2) {
            EXPECT_TRUE(own.empty());
            for (const std::wstring& line : log) EXPECT_EQ(std::wstring::npos, line.find(L"not written")) << line;
            for (int i = 0; i < 100 && TraceCount(L"vemtar.exe") == 0; ++i) Sleep(50);
            EXPECT_EQ(1u, TraceCount(L"vemtar.exe"));  // the product started
            continue;
        }
        ASSERT_EQ(1u, own.size());
        if (!c.line.empty()) {
            EXPECT_EQ(L"vemtar setup: " + c.line + L"\n", own[0]);
        }
        // The log of this run: that line alone.
        EXPECT_EQ(std::vector<std::wstring>{own[0].substr(14, own[0].size() - 15)}, log);
        EXPECT_EQ(0u, TraceCount(L"vemtar.exe"));  // never started
        EXPECT_EQ(before, FilesUnder(dir));         // nothing written, nothing deleted
    }
}

// Two silent installs started together into one folder: one installs, the other waits for nothing
// and ends with 1618 having reported and written nothing.
TEST(IncompleteInstall, TwoSilentInstallsAtOnceInstallOnce) {
    SKIP_UNLESS_SETUP_RUNS();
    const fs::path dir = kRoot / L"twice";
    RemoveTree(dir);
    std::error_code ignored;
    fs::remove(kTrace, ignored);
    fs::create_directories(kRoot);  // the trace's folder: the start report comes before any install
    const std::map<std::wstring, std::wstring> env = {{L"VEMTAR_SAMPLE_TRACE", kTrace.wstring()}};
    const std::vector<std::wstring> args = {L"/verysilent", L"x", dir.wstring(), L"0", L"0"};
    RunningSetup first(args, env);
    RunningSetup second(args, env);
    ASSERT_TRUE(first.Started() && second.Started());
    DWORD codes[2] = {99, 99};
    ASSERT_TRUE(first.WaitForExit(120000, codes[0]));
    ASSERT_TRUE(second.WaitForExit(120000, codes[1]));
    std::sort(codes, codes + 2);
    EXPECT_EQ(2u, codes[0]);
    EXPECT_EQ(1618u, codes[1]);
    EXPECT_EQ(1u, TraceCount(L"startinstall"));
    EXPECT_EQ(1u, TraceCount(L"/0 install") + TraceCount(L"/1 install"));
    std::vector<std::string> installed = FilesUnder(dir);
    installed.erase(std::remove(installed.begin(), installed.end(), "uninstall.dat"), installed.end());
    ASSERT_EQ(FilesUnder(SampleTree()), installed);
    for (const std::string& file : installed)
        EXPECT_TRUE(SameBytes(ReadBytes(SampleTree() / fs::u8path(file)), ReadBytes(dir / fs::u8path(file)))) << file;
}

// Runs the silent install of version into dir, expecting 1603: the setup program's own lines.
std::vector<std::wstring> RefusedUpgradeLines(const Version& version, const fs::path& dir) {
    std::vector<std::wstring> debugLines;
    const RunResult run = RunProgramDebugged(version.setup, {L"/verysilent", L"x", dir.wstring(), L"1", L"0"}, debugLines);
    EXPECT_EQ(1603u, run.exitCode);
    return SetupLines(debugLines);
}

// Run by tests/e2e/disk_full.sh on a drive E: of its own: the sample edition installs, and then
// a second version that does not fit is refused before any change.
TEST(IncompleteInstall, DISABLED_UpgradeThatDoesNotFitIsRefused) {
    const fs::path dir = L"E:\\vemtar";
    fs::create_directories(kRoot);
    ASSERT_EQ(2u, RunSetup({L"/verysilent", L"x", dir.wstring(), L"0", L"0"}).exitCode);
    const Version two = Version::With(kRoot / L"setup-bigger.exe",
                                      {{"vtcore.dll", ReadBytes(SampleTree() / L"vtcore.dll") + std::string(24 << 20, 'v')}});
    ASSERT_TRUE(two.Made());
    const std::vector<std::wstring> own = RefusedUpgradeLines(two, dir);
    ASSERT_EQ(1u, own.size());
    EXPECT_TRUE(std::regex_match(own[0], std::wregex(L"vemtar setup: not enough disk space: \\d+ bytes needed, \\d+ bytes free\n")))
        << std::string(own[0].begin(), own[0].end());
}

// Run by tests/e2e/disk_full.sh on a drive E: with room for few more files: the second version's
// files cannot all be staged, so they are removed again and the first version stays.
TEST(IncompleteInstall, DISABLED_UpgradeThatCannotBeStagedIsUndone) {
    const fs::path dir = L"E:\\vemtar";
    fs::create_directories(kRoot);
    const Version two = Version::With(kRoot / L"setup-changed.exe",
                                      {{"vtcore.dll", ReadBytes(SampleTree() / L"vtcore.dll") + "changed"}});
    ASSERT_TRUE(two.Made());
    const std::vector<std::wstring> own = RefusedUpgradeLines(two, dir);
    ASSERT_EQ(1u, own.size());
    EXPECT_TRUE(std::regex_match(own[0], std::wregex(L"vemtar setup: \\d+ files not written, first: .+ \\(error 112\\), "
                                                     L"nothing was changed\n")))
        << std::string(own[0].begin(), own[0].end());
    EXPECT_FALSE(fs::exists(dir / L".setup-work"));
}

}  // namespace
}  // namespace e2e
