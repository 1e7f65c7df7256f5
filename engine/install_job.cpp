/*
 * Runs the installation steps in a fixed order, on the calling thread or on a new one. The
 * directory is read from gInstallSettings once and turned into its forms, and each step that needs
 * it gets its form as an argument. No step's outcome is tested here, so the sequence goes on to
 * its end.
 */
#include "engine/install_job.h"

#include <cstring>

#include "base/handles.h"
#include "engine/channel_id.h"
#include "engine/install_dir_forms.h"
#include "engine/install_outcome.h"
#include "engine/install_report.h"
#include "engine/install_settings.h"
#include "engine/payload_extraction.h"
#include "engine/process_launch.h"
#include "engine/registration.h"
#include "engine/shortcut_steps.h"
#include "engine/uninstall_data.h"

namespace {

constexpr DWORD kPauseAfterStaleRemovalMs = 1000;

// From here on the windows and the product's start read the directory in final form.
void KeepFinalForm(const InstallDirForms& forms) {
    std::memcpy(gInstallSettings.installDir, forms.finalForm, kInstallDirSize);
}

}  // namespace

int InstallJob(int allowShortcuts) {
    // Must come before KeepFinalForm overwrites installDir. From "C:/games" it makes "C:/games/"
    // as the job form and "C:\games" as the final form.
    const InstallDirForms dir = MakeInstallDirForms(gInstallSettings.installDir);

    CleanPreviousRegistration(dir.wide);
    RemoveStaleFiles(dir.jobForm);
    Sleep(kPauseAfterStaleRemovalMs);
    ExtractAllPayload(dir.jobForm);
    RunInstallReports(dir.jobForm);

    KeepFinalForm(dir);
    WriteUninstallData(dir.wide);
    LogFilesNotWritten();  // after the log starts afresh, so the trace of the extraction survives
    CreateStartMenuShortcuts(dir.wideFinalForm);
    RegisterInstallation(dir.finalForm);
    WriteChannelId(dir.wide);
    if (gInstallSettings.createShortcuts && allowShortcuts != 0) {
        RemoveStaleShortcuts(dir.wideFinalForm);
        CreateDesktopAndTaskbarShortcuts(dir.wideFinalForm);
        RunIconAnimationHelper(dir.finalForm);
    }

    gInstallSettings.installDone = true;
    return 0;
}

DWORD WINAPI InstallJobThread(LPVOID allowShortcuts) {
    // The number travels in the pointer value itself, so no storage has to outlive
    // StartInstallJob.
    return DWORD(InstallJob(int(reinterpret_cast<INT_PTR>(allowShortcuts))));
}

bool StartInstallJob(int allowShortcuts) {
    // Closing the handle on return does not end the thread, which runs on.
    const ScopedHandle thread(CreateThread(nullptr, 0, InstallJobThread,
                                           reinterpret_cast<LPVOID>(static_cast<INT_PTR>(allowShortcuts)), 0, nullptr));
    return thread.IsValid();
}
