#include "engine/process_launch.h"

#include <cstring>
#include <string>

#include "engine/build_settings.h"
#include "engine/code_page.h"
#include "engine/handles.h"
#include "engine/install_settings.h"
#include "engine/payload_extraction.h"

namespace {

constexpr DWORD kReporterWaitMs = 1000;
constexpr DWORD kIconAnimationWaitMs = 3000;
constexpr size_t kNarrowCommandSize = 1200;
constexpr size_t kReporterCommandSize = 260;
constexpr size_t kIconCommandSize = 310;
constexpr char kIconAnimationSwitch[] = "-install_vemtar_icon_animation";

// Starts a process with the common options; the caller owns the returned process handle.
HANDLE StartProcess(const wchar_t* applicationName, wchar_t* commandLine) {
    STARTUPINFOW startup = {};
    startup.cb = sizeof startup;
    startup.dwFlags = STARTF_USESHOWWINDOW;
    startup.wShowWindow = SW_SHOWNORMAL;
    PROCESS_INFORMATION process = {};
    if (!CreateProcessW(applicationName, commandLine, nullptr, nullptr, FALSE, CREATE_NEW_CONSOLE, nullptr,
                        nullptr, &startup, &process))
        return nullptr;
    CloseHandle(process.hThread);
    return process.hProcess;
}

// Builds "\"<quoted>\" <rest>" into a narrow buffer; false when it would not fit.
bool ComposeQuotedCommand(const std::string& quoted, const std::string& rest, char* out, size_t outSize) {
    const std::string command = "\"" + quoted + "\" " + rest;
    return CopyBounded(out, outSize, command.c_str());
}

typedef BOOL(WINAPI* IsWow64ProcessFn)(HANDLE, PBOOL);

}  // namespace

void RunAndWait(const wchar_t* commandLine, DWORD waitMs) {
    std::wstring writable(commandLine);
    ScopedHandle process(StartProcess(nullptr, &writable[0]));
    if (process.IsValid()) WaitForSingleObject(process.Get(), waitMs);
}

void RunAndWait(const char* commandLine, DWORD waitMs) {
    // Narrow texts are code page 936 whatever the system's ANSI code page, so convert here
    // rather than let the narrow process call read them in the wrong page.
    wchar_t wide[kNarrowCommandSize];
    if (std::strlen(commandLine) >= kNarrowCommandSize) return;
    if (!NarrowToWide(commandLine, wide, kNarrowCommandSize)) return;
    RunAndWait(wide, waitMs);
}

void LaunchInstalledProgram(const wchar_t* fileName) {
    wchar_t dir[kInstallDirSize];
    if (!NarrowToWide(gInstallSettings.installDir, dir, kInstallDirSize)) return;
    const std::wstring path = std::wstring(dir) + L"\\" + fileName;
    if (path.size() >= MAX_PATH) return;
    ScopedHandle process(StartProcess(path.c_str(), nullptr));
}

void ReportInstallEvent(const char* reportArgument) {
    wchar_t tempDir[MAX_PATH];
    const DWORD length = GetTempPathW(MAX_PATH, tempDir);
    if (length == 0 || length >= MAX_PATH) return;
    wchar_t tempFile[MAX_PATH];
    if (!GetTempFileNameW(tempDir, L"Ver", 0, tempFile)) return;

    char narrowFile[kReporterCommandSize];
    char command[kReporterCommandSize];
    if (!WideToNarrow(tempFile, narrowFile, sizeof narrowFile) ||
        !ComposeQuotedCommand(narrowFile, reportArgument, command, sizeof command)) {
        DeleteFileW(tempFile);  // the event cannot be reported: leave nothing behind
        return;
    }
    ExtractPayloadResource(kReporterResourceId, L"EXE", tempFile);
    MoveFileExW(tempFile, nullptr, MOVEFILE_DELAY_UNTIL_REBOOT);
    RunAndWait(command, kReporterWaitMs);
}

bool SystemIs64Bit() {
    if (sizeof(void*) == 8) return true;
    HMODULE kernel = GetModuleHandleW(L"kernel32.dll");
    IsWow64ProcessFn isWow64 =
        kernel ? reinterpret_cast<IsWow64ProcessFn>(reinterpret_cast<void*>(GetProcAddress(kernel, "IsWow64Process")))
               : nullptr;
    BOOL wow64 = FALSE;
    return isWow64 && isWow64(GetCurrentProcess(), &wow64) && wow64;
}

void RunIconAnimationHelper() {
    const char* program = SystemIs64Bit() ? "REVuziz64.exe" : "REVuziz.exe";
    const std::string path = std::string(gInstallSettings.installDir) + "\\" + program;
    const std::string rest = std::string(kIconAnimationSwitch) + " " + kBuildSettings.shortcutName;
    char command[kIconCommandSize];
    if (!ComposeQuotedCommand(path, rest, command, sizeof command)) return;
    wchar_t wide[kIconCommandSize];
    if (!NarrowToWide(command, wide, kIconCommandSize)) return;
    RunAndWait(wide, kIconAnimationWaitMs);
}
