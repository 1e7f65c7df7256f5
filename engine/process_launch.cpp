#include "engine/process_launch.h"

#include <cstring>

#include "base/code_page.h"
#include "base/handles.h"
#include "engine/build_settings.h"
#include "engine/edition.h"
#include "engine/elevation.h"
#include "engine/install_log.h"
#include "engine/install_settings.h"
#include "engine/payload_files.h"
#include "engine/private_folder.h"
#include "engine/user_shell.h"
#include "engine/verified_payload.h"

namespace {

constexpr DWORD kReporterWaitMs = 1000;
constexpr DWORD kIconAnimationWaitMs = 3000;
constexpr size_t kNarrowCommandSize = 1200;
// The longest command line any caller composes: a narrow one that fills kNarrowCommandSize.
constexpr size_t kWideCommandUnits = kNarrowCommandSize;
constexpr size_t kReporterCommandSize = 260;
constexpr size_t kIconCommandSize = 310;
constexpr char kIconAnimationSwitch[] = EDITION_ICON_PROGRAM_SWITCH;
const wchar_t kReporterFolderPrefix[] = EDITION_REPORTER_FOLDER_PREFIX;
const wchar_t kReporterFileName[] = EDITION_REPORTER_FILE;

// Starts a process with the common options; the caller owns the returned process handle.
HANDLE StartProcess(const wchar_t* applicationName, wchar_t* commandLine, const wchar_t* currentDir) {
    STARTUPINFOW startup = {};
    startup.cb = sizeof startup;
    startup.dwFlags = STARTF_USESHOWWINDOW;
    startup.wShowWindow = SW_SHOWNORMAL;
    PROCESS_INFORMATION process = {};
    if (!CreateProcessW(applicationName, commandLine, nullptr, nullptr, FALSE, CREATE_NEW_CONSOLE, nullptr, currentDir,
                        &startup, &process))
        return nullptr;
    CloseHandle(process.hThread);
    return process.hProcess;
}

// The process call may write into its command line: it only ever gets a copy of the caller's.
void RunCopyAndWait(wchar_t* commandLine, const wchar_t* currentDir, DWORD waitMs) {
    ScopedHandle process(StartProcess(nullptr, commandLine, currentDir));
    // The result of the wait is not looked at: a program that ended and one that ran out of time
    // are the same to the caller.
    if (process.IsValid()) WaitForSingleObject(process.Get(), waitMs);
}

// Writes the reporter into a file that must be new; false when any byte is missing.
bool WriteReporter(const wchar_t* path) {
    const PayloadBytes reporter = FindPayload(kReporterResourceId, L"EXE");
    if (!reporter.bytes) return false;
    // CREATE_NEW fails on an existing name, and share mode 0 keeps others from opening the file
    // while it is written. The handle closes on return, which must happen before the file can be
    // started.
    ScopedHandle file(CreateFileW(path, GENERIC_WRITE, 0, nullptr, CREATE_NEW, FILE_ATTRIBUTE_NORMAL, nullptr));
    return file.IsValid() && WritePayload(file.Get(), reporter) == ERROR_SUCCESS;
}

// Writes, checks and starts the reporter from its private folder.
void RunReporterFrom(const wchar_t* folder, const char* reportArgument) {
    wchar_t program[MAX_PATH] = L"";
    // Composed in UTF-16: the temporary folder may hold characters code page 936 lacks.
    wchar_t argument[kReporterCommandSize];
    wchar_t command[kReporterCommandSize];
    // The order matters: command quotes the finished program path, and WriteReporter comes last so
    // that no file is written when a text does not fit. Folder C:\T\Ver1 and argument x give
    // "C:\T\Ver1\Ver.tmp" x.
    if (!JoinPath(program, MAX_PATH, {folder, kReporterFileName}) ||
        !NarrowToWide(reportArgument, argument, kReporterCommandSize) ||
        !JoinPath(command, kReporterCommandSize, {L"\"", program, L"\" ", argument}) || !WriteReporter(program)) {
        DeleteFileW(program);  // the event cannot be reported: leave nothing behind
        RemoveDirectoryW(folder);
        return;
    }
    // Registered before the check and the start, so the early return below needs no clean-up of
    // its own.
    MoveFileExW(program, nullptr, MOVEFILE_DELAY_UNTIL_REBOOT);
    MoveFileExW(folder, nullptr, MOVEFILE_DELAY_UNTIL_REBOOT);  // after its file, when it is empty
    DWORD error = 0;
    // The handle lives until the function returns, so it is still open while the reporter is
    // started and waited for.
    const ScopedHandle held(OpenAsWritten(program, kReporterResourceId, L"EXE", &error));
    if (!held.IsValid()) return;
    RunCopyAndWait(command, folder, kReporterWaitMs);
}

typedef BOOL(WINAPI* IsWow64ProcessFn)(HANDLE, PBOOL);

}  // namespace

void RunAndWait(const wchar_t* commandLine, const wchar_t* currentDir, DWORD waitMs) {
    wchar_t writable[kWideCommandUnits];
    if (!CopyBounded(writable, kWideCommandUnits, commandLine)) return;
    RunCopyAndWait(writable, currentDir, waitMs);
}

void LaunchInstalledProgram(const wchar_t* fileName) {
    wchar_t dir[kInstallDirSize];
    if (!NarrowToWide(gInstallSettings.installDir, dir, kInstallDirSize)) return;
    wchar_t path[MAX_PATH];
    if (!JoinPath(path, MAX_PATH, {dir, L"\\", fileName})) return;
    switch (DecideProductStart(UserDesktopInSession(), CurrentElevationFacts())) {
        case ProductStart::NotAtAll: {
            OutputDebugStringW(EDITION_TRACE_PREFIX L"the product is not started: no user's desktop in this session\n");
            InstallLog log(InstallLog::Mode::Append);
            log.WriteLine("product not started: no user's desktop in this session");
            return;
        }
        case ProductStart::ThroughUserShell:
            ShellExecuteThroughUserShell(nullptr, path, nullptr, dir, SW_SHOWNORMAL);
            return;
        case ProductStart::Directly: {
            ScopedHandle process(StartProcess(path, nullptr, dir));
            return;
        }
    }
}

void ReportInstallEvent(const char* reportArgument) {
    // An edition without a reporter reports nothing and makes no folder for it.
    if (!EDITION_HAS_REPORTER) return;
    wchar_t tempDir[MAX_PATH];
    const DWORD length = GetTempPathW(MAX_PATH, tempDir);
    if (length == 0 || length >= MAX_PATH) return;
    wchar_t folder[MAX_PATH];
    if (!CreatePrivateFolder(tempDir, kReporterFolderPrefix, folder, MAX_PATH)) return;
    RunReporterFrom(folder, reportArgument);
}

bool SystemIs64Bit() {
    if (sizeof(void*) == 8) return true;
    HMODULE kernel = GetModuleHandleW(L"kernel32.dll");
    // Looked up at run time, so the program does not depend on kernel32 exporting the function;
    // without it the system counts as 32-bit.
    IsWow64ProcessFn isWow64 =
        kernel ? reinterpret_cast<IsWow64ProcessFn>(reinterpret_cast<void*>(GetProcAddress(kernel, "IsWow64Process")))
               : nullptr;
    BOOL wow64 = FALSE;
    return isWow64 && isWow64(GetCurrentProcess(), &wow64) && wow64;
}

void RunIconAnimationHelper(const char* finalDir) {
    // An edition without the icon-animation program passes over this step.
    if (EDITION_ICON_PROGRAM[0] == '\0') return;
    const char* program = SystemIs64Bit() ? EDITION_ICON_PROGRAM_64 : EDITION_ICON_PROGRAM;
    char path[kIconCommandSize];
    char command[kIconCommandSize];
    if (!JoinPath(path, sizeof path, {finalDir, "\\", program}) ||
        !JoinPath(command, sizeof command,
                  {"\"", path, "\" ", kIconAnimationSwitch, " ", kBuildSettings.shortcutName})) {
        return;
    }
    wchar_t wideDir[kIconCommandSize];
    wchar_t widePath[kIconCommandSize];
    wchar_t wide[kIconCommandSize];
    if (!NarrowToWide(finalDir, wideDir, kIconCommandSize) || !NarrowToWide(path, widePath, kIconCommandSize) ||
        !NarrowToWide(command, wide, kIconCommandSize))
        return;
    const ScopedHandle held(OpenInstalledPayload(widePath, program));
    if (!held.IsValid()) return;
    RunCopyAndWait(wide, wideDir, kIconAnimationWaitMs);
}
