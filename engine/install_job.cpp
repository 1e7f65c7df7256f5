#include "engine/install_job.h"

#include "engine/channel_id.h"
#include "engine/code_page.h"
#include "engine/install_dir_forms.h"
#include "engine/install_report.h"
#include "engine/install_settings.h"
#include "engine/payload_extraction.h"
#include "engine/process_launch.h"
#include "engine/registration.h"
#include "engine/shortcut_steps.h"
#include "engine/uninstall_data.h"

namespace {

constexpr DWORD kPauseAfterStaleRemovalMs = 1000;

void AppendSeparator(char* dir) {
    const size_t length = strnlen(dir, kInstallDirSize);
    if (length > 0 && dir[length - 1] == '/') return;
    if (length + 1 >= kInstallDirSize) return;
    dir[length] = '/';
    dir[length + 1] = '\0';
}

}  // namespace

int InstallJob(int allowShortcuts) {
    char* dir = gInstallSettings.installDir;

    TrimTrailingSpaces(dir);
    char backslashForm[kInstallDirSize];
    ToJobForm(dir, backslashForm, kInstallDirSize);
    wchar_t wideInstallDir[kInstallDirSize];
    NarrowToWide(backslashForm, wideInstallDir, kInstallDirSize);

    CleanPreviousRegistration(wideInstallDir);
    RemoveStaleFiles(dir);
    Sleep(kPauseAfterStaleRemovalMs);
    AppendSeparator(dir);
    ExtractAllPayload(dir);
    RunInstallReports(dir);

    ToFinalForm(dir);
    WriteUninstallData(wideInstallDir);
    CreateStartMenuShortcuts();
    RegisterInstallation();
    WriteChannelId(wideInstallDir);
    if (gInstallSettings.createShortcuts && allowShortcuts != 0) {
        RemoveStaleShortcuts();
        CreateDesktopAndTaskbarShortcuts();
        RunIconAnimationHelper();
    }

    gInstallSettings.installDone = true;
    return 0;
}

DWORD WINAPI InstallJobThread(LPVOID allowShortcuts) {
    return DWORD(InstallJob(int(reinterpret_cast<INT_PTR>(allowShortcuts))));
}

bool StartInstallJob(int allowShortcuts) {
    HANDLE thread = CreateThread(nullptr, 0, InstallJobThread,
                                 reinterpret_cast<LPVOID>(static_cast<INT_PTR>(allowShortcuts)), 0, nullptr);
    if (!thread) return false;
    CloseHandle(thread);
    return true;
}
