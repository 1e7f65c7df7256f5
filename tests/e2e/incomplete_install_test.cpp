// A silent install that could not write every payload file says so: exit code 1603, one debugger
// line and one install-log line naming the first file and its error, and the product is not
// started. Two installers never run at once: the second ends with 1618 before it touches anything.
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <regex>

#include "../support/install_effects.h"
#include "../support/setup_runner.h"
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

TEST(IncompleteInstall, SilentRunsSayWhatWasNotWritten) {
    SKIP_UNLESS_SETUP_RUNS();
    struct Case {
        const char* what;
        std::function<HANDLE(const fs::path&)> prepare;  // returns a handle to keep open, or null
        unsigned long exitCode;
        std::wstring line;  // the debugger and log line; empty for a complete install
    } cases[] = {
        {"a payload file held open without sharing",
         [](const fs::path& dir) {
             WriteBytes(dir / L"vemtar.ini", "held by another program");
             return CreateFileW((dir / L"vemtar.ini").c_str(), GENERIC_READ | GENERIC_WRITE, 0, nullptr,
                                OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
         },
         1603, L"1 files not written, first: vemtar.ini (error 32)"},
        {"a folder in place of a payload file",
         [](const fs::path& dir) {
             WriteBytes(dir / L"js.dll" / L"inside.txt", "kept");
             return HANDLE(nullptr);
         },
         1603, L"1 files not written, first: js.dll (error 5)"},
        {"a file in place of a payload folder",
         [](const fs::path& dir) {
             WriteBytes(dir / L"data", "a file");
             return HANDLE(nullptr);
         },
         1603, L""},
        {"nothing in the way", [](const fs::path&) { return HANDLE(nullptr); }, 2, L""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const fs::path dir = kRoot / L"dir";
        RemoveTree(dir);
        std::error_code ignored;
        fs::remove(kTrace, ignored);
        const HANDLE held = c.prepare(dir);
        std::vector<std::wstring> debugLines;
        const RunResult run = RunSetupDebugged({L"/verysilent", L"x", dir.wstring(), L"1", L"0"}, debugLines,
                                               {{L"VEMTAR_SAMPLE_TRACE", kTrace.wstring()}});
        if (held && held != INVALID_HANDLE_VALUE) CloseHandle(held);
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
        // The same text in the log, right after the uninstall-data step's lines, before the registry's.
        const auto logged = std::find(log.begin(), log.end(), own[0].substr(14, own[0].size() - 15));
        ASSERT_NE(log.end(), logged);
        ASSERT_NE(log.begin(), logged);
        EXPECT_EQ(L"create file succeed", *(logged - 1));
        const auto mentions = [](const std::wstring& line) { return line.find(L"not written") != std::wstring::npos; };
        EXPECT_EQ(1, std::count_if(log.begin(), log.end(), mentions));
        EXPECT_EQ(0u, TraceCount(L"vemtar.exe"));  // never started
        EXPECT_TRUE(SameBytes(ReadBytes(SampleTree() / L"vemtar.exe"), ReadBytes(dir / L"vemtar.exe")));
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

// Run by tests/e2e/disk_full.sh, which maps a drive E: too small for the product first: the job
// goes on past the full drive and says how many files it could not write.
TEST(IncompleteInstall, DISABLED_FullDriveEndsWith1603) {
    const fs::path dir = L"E:\\vemtar";
    std::error_code ignored;
    fs::remove(kTrace, ignored);
    fs::create_directories(kRoot);
    std::vector<std::wstring> debugLines;
    const RunResult run = RunSetupDebugged({L"/verysilent", L"x", dir.wstring(), L"1", L"0"}, debugLines,
                                           {{L"VEMTAR_SAMPLE_TRACE", kTrace.wstring()}});
    ASSERT_TRUE(run.started);
    EXPECT_EQ(1603u, run.exitCode);

    std::vector<std::string> notWritten;
    for (const std::string& file : FilesUnder(SampleTree())) {
        const fs::path installed = dir / fs::u8path(file);
        if (!fs::exists(installed) || ReadBytes(installed) != ReadBytes(SampleTree() / fs::u8path(file)))
            notWritten.push_back(file);
    }
    ASSERT_FALSE(notWritten.empty()) << "the drive never filled up";
    const std::vector<std::wstring> own = SetupLines(debugLines);
    ASSERT_EQ(1u, own.size());
    std::wsmatch match;
    const std::wregex line(L"vemtar setup: (\\d+) files not written, first: (.+) \\(error 112\\)\n");
    ASSERT_TRUE(std::regex_match(own[0], match, line))
        << std::string(own[0].begin(), own[0].end());
    EXPECT_EQ(std::to_wstring(notWritten.size()), match[1].str());
    std::string first(match[2].first, match[2].second);
    std::replace(first.begin(), first.end(), '\\', '/');
    EXPECT_NE(notWritten.end(), std::find(notWritten.begin(), notWritten.end(), first)) << first;

    const std::vector<std::wstring> log = ReadCrLfLines(L"C:\\Windows\\install.log");
    EXPECT_NE(log.end(), std::find(log.begin(), log.end(), own[0].substr(14, own[0].size() - 15)));
    EXPECT_EQ(0u, TraceCount(L"vemtar.exe"));  // the product was not started
}

}  // namespace
}  // namespace e2e
