#include "engine/install_job.h"

#include <cstring>

#include "base/handles.h"
#include "engine/channel_id.h"
#include "engine/held_install_folder.h"
#include "engine/install_dir_forms.h"
#include "engine/install_outcome.h"
#include "engine/install_report.h"
#include "engine/install_settings.h"
#include "engine/path_table.h"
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

// Without its folder the job writes no file: every one counts as not written.
void RecordNothingWritten(DWORD error) {
    for (int32_t i = 0; i < PayloadManifest.count; ++i) RecordFileNotWritten(PayloadManifest.entries[i], error);
}

}  // namespace

int InstallJob(int allowShortcuts) {
    const InstallDirForms dir = MakeInstallDirForms(gInstallSettings.installDir);
    // Every entry point holds the folder it judged; a job started otherwise holds its own.
    if (!HoldsInstallFolder(dir.finalForm)) HoldInstallFolder(dir.finalForm);
    const HANDLE folder = HeldInstallFolder();

    CleanPreviousRegistration(dir.wide);
    if (folder) {
        RemoveStaleFiles(folder);
        Sleep(kPauseAfterStaleRemovalMs);
        ExtractAllPayload(dir.jobForm, folder);
    } else {
        RecordNothingWritten(ERROR_CANT_RESOLVE_FILENAME);
    }
    RunInstallReports(dir.jobForm);

    KeepFinalForm(dir);
    WriteUninstallData(dir.wide, folder);
    LogFilesNotWritten();  // after the log starts afresh, so the trace of the extraction survives
    CreateStartMenuShortcuts(dir.wideFinalForm);
    RegisterInstallation(dir.finalForm);
    WriteChannelId(dir.wide, folder);
    if (gInstallSettings.createShortcuts && allowShortcuts != 0) {
        RemoveStaleShortcuts(dir.wideFinalForm);
        CreateDesktopAndTaskbarShortcuts(dir.wideFinalForm);
        RunIconAnimationHelper(dir.finalForm);
    }

    gInstallSettings.installDone = true;
    return 0;
}

DWORD WINAPI InstallJobThread(LPVOID allowShortcuts) {
    return DWORD(InstallJob(int(reinterpret_cast<INT_PTR>(allowShortcuts))));
}

bool StartInstallJob(int allowShortcuts) {
    const ScopedHandle thread(CreateThread(nullptr, 0, InstallJobThread,
                                           reinterpret_cast<LPVOID>(static_cast<INT_PTR>(allowShortcuts)), 0, nullptr));
    return thread.IsValid();
}
