#pragma once

// Runs the setup program of this build the way a deployment script would, and reads back what
// it left on disk.
#include <gtest/gtest.h>
#include <windows.h>

#include <filesystem>
#include <map>
#include <string>
#include <vector>

namespace e2e {

namespace fs = std::filesystem;

// The build folder of this test program, found from its own path.
fs::path BuildDir();
// The build folder of the setup program under test: BuildDir(), or the folder named by the test
// program's argument --setup-build=FOLDER, relative to BuildDir() (the tests of the shipped
// 32-bit program name "../i686").
fs::path SetupBuildDir();
// Whether the setup program under test is a 32-bit program (PE32).
bool SetupIs32Bit();
fs::path SetupExe();
fs::path SampleTree();
// A program of the build under test, such as tests/programs/probe.exe.
fs::path SetupBuildFile(const fs::path& relative);
// Where the switch alone installs on 64-bit Windows: below the program-files folder Windows gives
// the setup program, the 32-bit one for the shipped 32-bit program.
fs::path DefaultInstallDir();

// Empty when programs of the build under test run here; otherwise why not, on one line. The
// build's probe program (tests/programs/probe.exe), which ends with its own bitness, is run once.
std::string WhySetupCannotRun();

}  // namespace e2e

// Skips the test, with the reason, where programs of the build under test cannot run (not every
// machine runs 32-bit code). Never passes in their place.
#define SKIP_UNLESS_SETUP_RUNS()                                                    \
    if (const std::string setupCannotRun = ::e2e::WhySetupCannotRun(); !setupCannotRun.empty()) \
    GTEST_SKIP() << setupCannotRun

namespace e2e {

struct RunResult {
    bool started = false;
    unsigned long exitCode = 0;
};

// Starts setup.exe (or program) with the arguments quoted as the C runtime splits them, with
// extra environment variables (an empty value removes the variable), and waits for it.
RunResult RunSetup(const std::vector<std::wstring>& args, const std::map<std::wstring, std::wstring>& env = {});
// The same, run as a debugger of setup.exe: debugLines receives every text it wrote to the
// debugger output, in order.
RunResult RunSetupDebugged(const std::vector<std::wstring>& args, std::vector<std::wstring>& debugLines,
                           const std::map<std::wstring, std::wstring>& env = {});
// The same for another copy of the setup program.
RunResult RunProgramDebugged(const fs::path& program, const std::vector<std::wstring>& args,
                             std::vector<std::wstring>& debugLines, const std::map<std::wstring, std::wstring>& env = {});
// The same with the arguments exactly as typed after the program's quoted path (a deployment
// script's own line: unquoted spaces, quotes inside an argument).
RunResult RunSetupDebuggedAsTyped(const std::wstring& arguments, std::vector<std::wstring>& debugLines,
                                  const std::map<std::wstring, std::wstring>& env = {});
RunResult RunProgram(const fs::path& program, const std::vector<std::wstring>& args,
                     const std::map<std::wstring, std::wstring>& env = {});

// CreateProcessW for the tests' own starts. A start whose new Wine process ended before it ran
// (error 1359, ERROR_INTERNAL_ERROR; seen now and then under load) gets one more try, logged on
// one line; every other failure counts at once. False with the system's error when it failed.
bool StartProcess(const fs::path& program, const std::wstring& commandLine, DWORD flags, void* environment,
                  PROCESS_INFORMATION& process);
// Waits up to timeoutMs for a started process, closes both its handles and gives its exit code
// (STILL_ACTIVE, 259, when it had not ended).
DWORD ExitCodeAfterWaiting(PROCESS_INFORMATION& process, DWORD timeoutMs);

// The current environment with extra variables set (an empty value removes the variable), as a
// block for CreateProcessW with CREATE_UNICODE_ENVIRONMENT.
std::vector<wchar_t> EnvironmentBlock(const std::map<std::wstring, std::wstring>& changes);

// Quotes one argument so that the C runtime's splitting gives it back unchanged.
std::wstring QuoteArgument(const std::wstring& arg);
// The program and its arguments, quoted as the C runtime splits them.
std::wstring CommandLineOf(const fs::path& program, const std::vector<std::wstring>& args);

std::string ReadBytes(const fs::path& path);
void WriteBytes(const fs::path& path, const std::string& bytes);

// Relative paths ('/' separators) of every regular file under root, sorted.
std::vector<std::string> FilesUnder(const fs::path& root);

// Removes a folder of an earlier test run; fails the test when it cannot.
void RemoveTree(const fs::path& folder);

}  // namespace e2e

namespace e2e {

// Equal bytes, reported by size and first difference rather than by dumping binary contents.
::testing::AssertionResult SameBytes(const std::string& expected, const std::string& actual);


}  // namespace e2e
