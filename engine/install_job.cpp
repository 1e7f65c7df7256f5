#include "engine/install_job.h"

#include <cstring>

#include "base/bounded_copy.h"
#include "base/code_page.h"
#include "base/handles.h"
#include "engine/edition.h"
#include "engine/channel_id.h"
#include "engine/file_switch.h"
#include "engine/folder_entries.h"
#include "engine/folder_ownership.h"
#include "engine/held_install_folder.h"
#include "engine/install_dir_forms.h"
#include "engine/install_outcome.h"
#include "engine/install_report.h"
#include "engine/install_settings.h"
#include "engine/path_table.h"
#include "engine/process_launch.h"
#include "engine/registration.h"
#include "engine/registry_snapshot.h"
#include "engine/shortcut_steps.h"
#include "engine/uninstall_data.h"
#include "engine/uninstall_data_layout.h"

namespace {

constexpr DWORD kPauseBeforeWritingMs = 1000;


// From here on the windows and the product's start read the directory in final form.
void KeepFinalForm(const InstallDirForms& forms) {
    std::memcpy(gInstallSettings.installDir, forms.finalForm, kInstallDirSize);
}

// Without its folder the job writes no file: every one counts as not written.
void RecordNothingWritten(DWORD error) {
    for (int32_t i = 0; i < PayloadManifest.count; ++i) RecordFileNotWritten(PayloadManifest.entries[i], error);
}

// In a folder that is not this product's nothing that is there is replaced: the first payload
// path (or file beside the payload) already taken stops the install before anything changes.
bool FindWhatIsInTheWay(HANDLE folder) {
    for (int32_t i = 0; i < PayloadManifest.count; ++i) {
        if (!PathIsTaken(folder, PayloadManifest.entries[i])) continue;
        RecordInstallStop(InstallStop::InTheWay, PayloadManifest.entries[i], ERROR_FILE_EXISTS);
        return true;
    }
    // What the job writes beside the payload must be free as every payload path must.
    wchar_t channelIdFile[MAX_PATH] = L"";
    constexpr wchar_t kChannelIdFolder[] = EDITION_CHANNEL_ID_FOLDER;
    if (EDITION_CHANNEL_ID_FILE[0] != L'\0')
        JoinPath(channelIdFile, MAX_PATH, {kChannelIdFolder, kChannelIdFolder[0] ? L"/" : L"", EDITION_CHANNEL_ID_FILE});
    for (const wchar_t* file : {kUninstallDataFileName, static_cast<const wchar_t*>(channelIdFile)}) {
        if (file[0] == L'\0' || !PathIsTaken(folder, file)) continue;
        char what[MAX_PATH];
        if (!WideToNarrow(file, what, sizeof what)) what[0] = '\0';
        RecordInstallStop(InstallStop::InTheWay, what, ERROR_FILE_EXISTS);
        return true;
    }
    return false;
}

// The job ends without its later steps; the log says why, started afresh when the uninstall-data
// step that starts it has not run yet.
int EndIncomplete(bool logStarted) {
    LogIncompleteInstall(!logStarted);
    gInstallSettings.installDone = true;
    return 0;
}

// A step after the switch failed: the new files go, the old ones come back, and so do the keys.
int UndoInstall(FileSwitch& files, HANDLE folder, const RegistrySnapshot* registry) {
    if (registry) registry->Restore();
    DeleteFileInFolder(folder, kUninstallDataFileName, kUninstallDataFileNameLength);
    files.Undo();
    files.Abandon();
    RecordInstallUndone();
    return EndIncomplete(true);
}

void RecordRegistrationFailure(const RegistrationFailure& failure) {
    char what[MAX_PATH];
    if (!DescribeRegistrationFailure(failure, what, sizeof what)) what[0] = '\0';
    RecordInstallStop(InstallStop::Registration, what, DWORD(failure.error));
}

}  // namespace

int InstallJob(int allowShortcuts) {
    const InstallDirForms dir = MakeInstallDirForms(gInstallSettings.installDir);
    // Every entry point holds the folder it judged; a job started otherwise holds its own.
    if (!HoldsInstallFolder(dir.finalForm)) HoldInstallFolder(dir.finalForm);
    const HANDLE folder = HeldInstallFolder();
    if (!folder) {
        RecordNothingWritten(ERROR_CANT_RESOLVE_FILENAME);
        return EndIncomplete(false);
    }

    // A switch a killed run left is finished or undone first; whose the folder is, is judged on
    // what that leaves.
    FileSwitch files(folder);
    const bool own = files.RecoverEarlierRun() || IsEarlierInstallation(folder);
    if (!own && FindWhatIsInTheWay(folder)) return EndIncomplete(false);
    const PreviousInstallFields previous = own ? ReadPreviousInstall(dir.wide) : PreviousInstallFields{};

    Sleep(kPauseBeforeWritingMs);
    if (!files.Begin(own)) return EndIncomplete(false);
    if (!files.StagePayload(dir.jobForm) || !files.Switch()) {
        files.Abandon();
        return EndIncomplete(false);
    }
    RunInstallReports(dir.jobForm);

    KeepFinalForm(dir);
    if (const DWORD error = WriteUninstallData(dir.wide, folder, files.MovedUninstallData())) {
        RecordInstallStop(InstallStop::UninstallData, "uninstall.dat", error);
        return UndoInstall(files, folder, nullptr);
    }
    CreateStartMenuShortcuts(dir.wideFinalForm);
    // The earlier entry is replaced only now that the new files are in place, and comes back
    // with the old files when the new entry cannot be written.
    RegistrySnapshot registry;
    RecordRegistration(registry);
    if (own) RecordPreviousRegistration(registry, previous);
    if (own) CleanPreviousRegistration(previous, dir.wide);
    const RegistrationFailure registered = RegisterInstallation(dir.finalForm);
    if (registered.failed) {
        RecordRegistrationFailure(registered);
        return UndoInstall(files, folder, &registry);
    }
    WriteChannelId(dir.wide, folder);
    if (gInstallSettings.createShortcuts && allowShortcuts != 0) {
        if (own) RemoveStaleShortcuts(dir.wideFinalForm);
        CreateDesktopAndTaskbarShortcuts(dir.wideFinalForm);
        RunIconAnimationHelper(dir.finalForm);
    }

    if (files.Finish(dir.wideFinalForm) == FileSwitch::Leftovers::AtRestart) RecordRestartNeeded();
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
