#include "engine/process_launch.h"

#include <cstring>

#include "base/code_page.h"
#include "base/handles.h"
#include "engine/build_settings.h"
#include "engine/install_settings.h"
#include "engine/payload_extraction.h"

namespace {

constexpr DWORD kReporterWaitMs = 1000;
constexpr DWORD kIconAnimationWaitMs = 3000;
constexpr size_t kNarrowCommandSize = 1200;
// The longest command line any caller composes: a narrow one that fills kNarrowCommandSize.
constexpr size_t kWideCommandUnits = kNarrowCommandSize;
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
    if (!CreateProcessW(applicationName, commandLine, nullptr, nullptr, FALSE, CREATE_NEW_CONSOLE, nullptr, nullptr,
                        &startup, &process))
        return nullptr;
    CloseHandle(process.hThread);
    return process.hProcess;
}

// The process call may write into its command line: it only ever gets a copy of the caller's.
void RunCopyAndWait(wchar_t* commandLine, DWORD waitMs) {
    ScopedHandle process(StartProcess(nullptr, commandLine));
    if (process.IsValid()) WaitForSingleObject(process.Get(), waitMs);
}

typedef BOOL(WINAPI* IsWow64ProcessFn)(HANDLE, PBOOL);

}  // namespace

void RunAndWait(const wchar_t* commandLine, DWORD waitMs) {
    wchar_t writable[kWideCommandUnits];
    if (!CopyBounded(writable, kWideCommandUnits, commandLine)) return;
    RunCopyAndWait(writable, waitMs);
}

void RunAndWait(const char* commandLine, DWORD waitMs) {
    // Narrow texts are code page 936 whatever the system's ANSI code page, so convert here
    // rather than let the narrow process call read them in the wrong page.
    wchar_t wide[kNarrowCommandSize];
    if (std::strlen(commandLine) >= kNarrowCommandSize) return;
    if (!NarrowToWide(commandLine, wide, kNarrowCommandSize)) return;
    RunCopyAndWait(wide, waitMs);
}

void LaunchInstalledProgram(const wchar_t* fileName) {
    wchar_t dir[kInstallDirSize];
    if (!NarrowToWide(gInstallSettings.installDir, dir, kInstallDirSize)) return;
    wchar_t path[MAX_PATH];
    if (!JoinPath(path, MAX_PATH, {dir, L"\\", fileName})) return;
    ScopedHandle process(StartProcess(path, nullptr));
}

void ReportInstallEvent(const char* reportArgument) {
    wchar_t tempDir[MAX_PATH];
    const DWORD length = GetTempPathW(MAX_PATH, tempDir);
    if (length == 0 || length >= MAX_PATH) return;
    wchar_t tempFile[MAX_PATH];
    if (!GetTempFileNameW(tempDir, L"Ver", 0, tempFile)) return;

    // Composed in UTF-16: the temporary folder may hold characters code page 936 lacks.
    wchar_t argument[kReporterCommandSize];
    wchar_t command[kReporterCommandSize];
    if (!NarrowToWide(reportArgument, argument, kReporterCommandSize) ||
        !JoinPath(command, kReporterCommandSize, {L"\"", tempFile, L"\" ", argument})) {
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

void RunIconAnimationHelper(const char* finalDir) {
    const char* program = SystemIs64Bit() ? "REVuziz64.exe" : "REVuziz.exe";
    char command[kIconCommandSize];
    if (!JoinPath(command, sizeof command,
                  {"\"", finalDir, "\\", program, "\" ", kIconAnimationSwitch, " ", kBuildSettings.shortcutName})) {
        return;
    }
    wchar_t wide[kIconCommandSize];
    if (!NarrowToWide(command, wide, kIconCommandSize)) return;
    RunCopyAndWait(wide, kIconAnimationWaitMs);
}
