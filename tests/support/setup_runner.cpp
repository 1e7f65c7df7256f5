#include "setup_runner.h"

#include <cstdio>

#include <gtest/gtest.h>
#include <windows.h>
#include <shellapi.h>

#include <algorithm>
#include <fstream>
#include <iterator>

namespace e2e {

fs::path BuildDir() {
    wchar_t self[MAX_PATH];
    GetModuleFileNameW(nullptr, self, MAX_PATH);
    // Two levels up: C:\out\tests\t.exe gives C:\out as the build folder.
    return fs::path(self).parent_path().parent_path();
}

// A relative option value starts from BuildDir: if that is C:\b\x64, ..\x86 gives C:\b\x86. An
// absolute value replaces it. Without the option the result is BuildDir itself, and of repeated
// options the last wins.
fs::path SetupBuildDir() {
    const std::wstring option = L"--setup-build=";
    int count = 0;
    wchar_t** args = CommandLineToArgvW(GetCommandLineW(), &count);
    fs::path dir = BuildDir();
    for (int i = 1; args && i < count; ++i) {
        const std::wstring arg = args[i];
        if (arg.compare(0, option.size(), option) == 0) dir = (BuildDir() / arg.substr(option.size())).lexically_normal();
    }
    LocalFree(args);
    return dir;
}

bool SetupIs32Bit() {
    DWORD kind = 0;
    // Reads the kind from the program file, so the answer follows the setup and not the bitness of
    // the tests.
    EXPECT_TRUE(GetBinaryTypeW(SetupExe().c_str(), &kind)) << SetupExe().string();
    return kind == SCS_32BIT_BINARY;
}

fs::path SetupExe() { return SetupBuildDir() / L"setup.exe"; }
fs::path SampleTree() { return SetupBuildDir() / L"sample-tree"; }
fs::path SetupBuildFile(const fs::path& relative) { return SetupBuildDir() / relative; }

fs::path DefaultInstallDir() {
    return fs::path(SetupIs32Bit() ? L"C:\\Program Files (x86)" : L"C:\\Program Files") / L"vemtar_va2";
}

namespace {

std::string ProbeVerdict() {
    const fs::path probe = SetupBuildFile(L"tests\\programs\\probe.exe");
    const unsigned long bits = SetupIs32Bit() ? 32 : 64;
    const std::string what = std::to_string(bits) + "-bit Windows programs cannot run on this machine: ";
    // Checked first because RunProgram would record a test failure for a missing file.
    if (!fs::exists(probe)) return what + "the probe " + probe.string() + " is missing";
    const RunResult run = RunProgram(probe, {});
    if (!run.started) return what + "the probe did not start (error " + std::to_string(GetLastError()) + ")";
    // The exit code has to equal the setup's bitness, 32 or 64; any other code counts as unable to
    // run.
    if (run.exitCode != bits) {
        return what + "the probe ended with " + std::to_string(run.exitCode) + " instead of " + std::to_string(bits) +
               " (are Wine's 32-bit DLLs on WINEDLLPATH? tools/wine32-fetch.sh)";
    }
    return "";
}

}  // namespace

std::string WhySetupCannotRun() {
    // The static runs the probe once per process. Later calls return the stored text, which is
    // empty when programs can run.
    static const std::string verdict = ProbeVerdict();
    return verdict;
}

std::wstring QuoteArgument(const std::wstring& arg) {
    if (!arg.empty() && arg.find_first_of(L" \t\"") == std::wstring::npos) return arg;
    std::wstring out = L"\"";
    size_t backslashes = 0;
    for (wchar_t c : arg) {
        if (c == L'\\') {
            ++backslashes;
            continue;
        }
        out.append(c == L'"' ? backslashes * 2 + 1 : backslashes, L'\\');
        backslashes = 0;
        out += c;
    }
    out.append(backslashes * 2, L'\\');
    return out + L"\"";
}

std::vector<wchar_t> EnvironmentBlock(const std::map<std::wstring, std::wstring>& changes) {
    std::map<std::wstring, std::wstring> vars;
    wchar_t* current = GetEnvironmentStringsW();
    for (const wchar_t* p = current; *p; p += wcslen(p) + 1) {
        std::wstring entry = p;
        // Starts at 1 because the block can hold entries such as =C:=C:\dir, whose name itself
        // begins with '='. There eq is 3 and the name is =C:.
        size_t eq = entry.find(L'=', 1);
        if (eq != std::wstring::npos) vars[entry.substr(0, eq)] = entry.substr(eq + 1);
    }
    FreeEnvironmentStringsW(current);
    for (const auto& change : changes) {
        // Windows names are case-insensitive: drop every spelling before setting one.
        for (auto it = vars.begin(); it != vars.end();)
            it = _wcsicmp(it->first.c_str(), change.first.c_str()) == 0 ? vars.erase(it) : std::next(it);
        // An empty value removes the variable instead of setting it.
        if (!change.second.empty()) vars[change.first] = change.second;
    }
    std::vector<wchar_t> block;
    for (const auto& var : vars) {
        std::wstring entry = var.first + L"=" + var.second;
        block.insert(block.end(), entry.begin(), entry.end());
        block.push_back(L'\0');
    }
    block.push_back(L'\0');
    return block;
}

// The program and its arguments, quoted as the C runtime splits them.
std::wstring CommandLineOf(const fs::path& program, const std::vector<std::wstring>& args) {
    std::wstring commandLine = QuoteArgument(program.wstring());
    for (const std::wstring& arg : args) commandLine += L" " + QuoteArgument(arg);
    return commandLine;
}

// On success the caller owns both handles in process and must close them. EnvironmentBlock builds
// wide text, so flags must include CREATE_UNICODE_ENVIRONMENT when its block is passed.
bool StartProcess(const fs::path& program, const std::wstring& commandLine, DWORD flags, void* environment,
                  PROCESS_INFORMATION& process) {
    STARTUPINFOW startup = {};
    startup.cb = sizeof startup;
    for (int attempt = 1;; ++attempt) {
        std::wstring line = commandLine;  // CreateProcessW may write into its command line
        if (CreateProcessW(program.c_str(), &line[0], nullptr, nullptr, FALSE, flags, environment, nullptr, &startup,
                           &process))
            return true;
        const DWORD error = GetLastError();
        if (error != ERROR_INTERNAL_ERROR || attempt == 2) {
            // Leaves the code in place for NotStarted, which reads it with GetLastError.
            SetLastError(error);
            return false;
        }
        std::fprintf(stderr, "%s did not start (error 1359: its process ended before it ran); one more try\n",
                     program.string().c_str());
    }
}

namespace {

// A program that never started has no exit code: its 0 would read like a result.
RunResult NotStarted(const fs::path& program, RunResult result) {
    // Read before anything else, since building the message may overwrite it.
    const unsigned long error = GetLastError();
    ADD_FAILURE() << "could not start " << program.string() << " (error " << error << ")";
    return result;
}

}  // namespace

RunResult RunProgram(const fs::path& program, const std::vector<std::wstring>& args,
                     const std::map<std::wstring, std::wstring>& env) {
    std::vector<wchar_t> block = EnvironmentBlock(env);
    PROCESS_INFORMATION process = {};
    RunResult result;
    result.started =
        StartProcess(program, CommandLineOf(program, args), CREATE_UNICODE_ENVIRONMENT, block.data(), process);
    if (!result.started) return NotStarted(program, result);
    result.exitCode = ExitCodeAfterWaiting(process, INFINITE);
    return result;
}

DWORD ExitCodeAfterWaiting(PROCESS_INFORMATION& process, DWORD timeoutMs) {
    WaitForSingleObject(process.hProcess, timeoutMs);
    DWORD exitCode = 0;
    GetExitCodeProcess(process.hProcess, &exitCode);
    CloseHandle(process.hThread);
    CloseHandle(process.hProcess);
    return exitCode;
}

RunResult RunSetup(const std::vector<std::wstring>& args, const std::map<std::wstring, std::wstring>& env) {
    return RunProgram(SetupExe(), args, env);
}

namespace {

std::wstring ReadDebugString(HANDLE process, const OUTPUT_DEBUG_STRING_INFO& info) {
    const size_t unit = info.fUnicode ? sizeof(wchar_t) : 1;
    // The extra zeroed wchar_t ends the text even if the copy has no terminator or the read fails:
    // 6 wide characters take 6 * 2 + 2 = 14 bytes.
    std::vector<char> bytes(size_t(info.nDebugStringLength) * unit + sizeof(wchar_t), 0);
    SIZE_T read = 0;
    ReadProcessMemory(process, info.lpDebugStringData, bytes.data(), size_t(info.nDebugStringLength) * unit, &read);
    if (info.fUnicode) return std::wstring(reinterpret_cast<const wchar_t*>(bytes.data()));
    const std::string narrow(bytes.data());
    return std::wstring(narrow.begin(), narrow.end());  // the installer's lines here are ASCII
}

// Runs a setup program with a whole command line as a debugger of it.
RunResult RunLineDebugged(const fs::path& program, const std::wstring& commandLine,
                          std::vector<std::wstring>& debugLines, const std::map<std::wstring, std::wstring>& env) {
    std::vector<wchar_t> block = EnvironmentBlock(env);
    PROCESS_INFORMATION process = {};
    RunResult result;
    result.started = StartProcess(program, commandLine, DEBUG_ONLY_THIS_PROCESS | CREATE_UNICODE_ENVIRONMENT,
                                  block.data(), process);
    if (!result.started) return NotStarted(program, result);
    for (bool running = true; running;) {
        DEBUG_EVENT event = {};
        if (!WaitForDebugEvent(&event, INFINITE)) break;
        DWORD status = DBG_CONTINUE;
        switch (event.dwDebugEventCode) {
            case CREATE_PROCESS_DEBUG_EVENT:
                if (event.u.CreateProcessInfo.hFile) CloseHandle(event.u.CreateProcessInfo.hFile);
                break;
            case LOAD_DLL_DEBUG_EVENT:
                if (event.u.LoadDll.hFile) CloseHandle(event.u.LoadDll.hFile);
                break;
            case OUTPUT_DEBUG_STRING_EVENT:
                debugLines.push_back(ReadDebugString(process.hProcess, event.u.DebugString));
                break;
            case EXCEPTION_DEBUG_EVENT:
                if (event.u.Exception.ExceptionRecord.ExceptionCode != EXCEPTION_BREAKPOINT)
                    status = DBG_EXCEPTION_NOT_HANDLED;
                break;
            case EXIT_PROCESS_DEBUG_EVENT:
                result.exitCode = event.u.ExitProcess.dwExitCode;
                running = false;
                break;
            default: break;
        }
        ContinueDebugEvent(event.dwProcessId, event.dwThreadId, status);
    }
    CloseHandle(process.hThread);
    CloseHandle(process.hProcess);
    return result;
}

RunResult RunSetupLineDebugged(const std::wstring& commandLine, std::vector<std::wstring>& debugLines,
                               const std::map<std::wstring, std::wstring>& env) {
    return RunLineDebugged(SetupExe(), commandLine, debugLines, env);
}

}  // namespace

RunResult RunProgramDebugged(const fs::path& program, const std::vector<std::wstring>& args,
                             std::vector<std::wstring>& debugLines, const std::map<std::wstring, std::wstring>& env) {
    return RunLineDebugged(program, CommandLineOf(program, args), debugLines, env);
}

RunResult RunSetupDebugged(const std::vector<std::wstring>& args, std::vector<std::wstring>& debugLines,
                           const std::map<std::wstring, std::wstring>& env) {
    return RunSetupLineDebugged(CommandLineOf(SetupExe(), args), debugLines, env);
}

RunResult RunSetupDebuggedAsTyped(const std::wstring& arguments, std::vector<std::wstring>& debugLines,
                                  const std::map<std::wstring, std::wstring>& env) {
    return RunSetupLineDebugged(QuoteArgument(SetupExe().wstring()) + L" " + arguments, debugLines, env);
}

std::string ReadBytes(const fs::path& path) {
    // One read of the whole file: the installed tree is tens of megabytes, read in every check.
    std::ifstream in(path, std::ios::binary | std::ios::ate);
    // A missing file and an empty one both give an empty string.
    if (!in) return {};
    const std::streamoff size = in.tellg();
    if (size <= 0) return {};
    std::string bytes(static_cast<size_t>(size), '\0');
    in.seekg(0);
    in.read(&bytes[0], size);
    bytes.resize(static_cast<size_t>(in.gcount()));
    return bytes;
}

void WriteBytes(const fs::path& path, const std::string& bytes) {
    fs::create_directories(path.parent_path());
    // The temporary stream closes at the end of this statement, so the file can be read back once
    // the function returns.
    std::ofstream(path, std::ios::binary | std::ios::trunc) << bytes;
}

std::vector<std::string> FilesUnder(const fs::path& root) {
    std::vector<std::string> files;
    std::error_code error;
    // Paths are relative with forward slashes, root\a\b.txt as a/b.txt, so lists from different
    // roots can be compared.
    for (fs::recursive_directory_iterator it(root, error), end; !error && it != end; it.increment(error))
        if (it->is_regular_file()) files.push_back(fs::relative(it->path(), root).generic_string());
    std::sort(files.begin(), files.end());
    return files;
}

void RemoveTree(const fs::path& folder) {
    // A program the last install started may still hold its file for a moment.
    for (int attempt = 0; attempt < 100; ++attempt) {
        std::error_code error;
        fs::remove_all(folder, error);
        if (!fs::exists(folder)) return;
        // 100 tries with 100 ms after each give the holder about ten seconds. The folder's absence
        // decides success, so one that never existed returns on the first try.
        Sleep(100);
    }
    FAIL() << "cannot clear " << folder.string();
}

}  // namespace e2e

namespace e2e {

::testing::AssertionResult SameBytes(const std::string& expected, const std::string& actual) {
    if (expected == actual) return ::testing::AssertionSuccess();
    // If one text is the start of the other, at ends as the shorter length: "ab" against "abc"
    // reports byte 2.
    size_t at = 0;
    while (at < expected.size() && at < actual.size() && expected[at] == actual[at]) ++at;
    return ::testing::AssertionFailure() << "expected " << expected.size() << " bytes, got " << actual.size()
                                         << ", first difference at byte " << at;
}

}  // namespace e2e
