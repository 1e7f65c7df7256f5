#include "app/silent_install.h"

#include <windows.h>

#include "app/default_install_dir.h"
#include "app/single_instance.h"
#include "base/bounded_copy.h"
#include "base/code_page.h"
#include "engine/build_settings.h"
#include "engine/edition.h"
#include "engine/held_install_folder.h"
#include "engine/install_dir_judge.h"
#include "engine/install_job.h"
#include "engine/install_outcome.h"
#include "engine/install_settings.h"
#include "engine/path_table.h"
#include "engine/process_launch.h"

namespace {

constexpr int kSilentExitCode = 2;
constexpr int kAnotherInstallExitCode = 1618;  // ERROR_INSTALL_ALREADY_RUNNING
constexpr DWORD kPollIntervalMs = 1000;

// Room for the prefix, the longest verdict text and the line end.
constexpr size_t kRefusalLineUnits = 128;

int Refuse(DirVerdict verdict) {
    wchar_t line[kRefusalLineUnits];
    if (JoinPath(line, kRefusalLineUnits, {L"vemtar setup: ", DescribeVerdict(verdict), L"\n"})) OutputDebugStringW(line);
    return kRefusedExitCode;
}

// Before anything is reported, written or deleted.
int AnotherInstallRunning() {
    OutputDebugStringW(L"vemtar setup: another installation is in progress\n");
    return kAnotherInstallExitCode;
}

// One debugger line in the refusal line's style: how many files, the first one and why.
int Incomplete() {
    constexpr size_t kLineUnits = kOutcomeTextSize + 16;  // the prefix and the line end
    char text[kOutcomeTextSize];
    wchar_t wide[kOutcomeTextSize];
    wchar_t line[kLineUnits];
    if (DescribeFilesNotWritten(CurrentInstallOutcome(), text, sizeof text) &&
        NarrowToWide(text, wide, kOutcomeTextSize) && JoinPath(line, kLineUnits, {L"vemtar setup: ", wide, L"\n"}))
        OutputDebugStringW(line);
    return kIncompleteExitCode;
}

void WaitForInstallDone() {
    while (!gInstallSettings.installDone) Sleep(kPollIntervalMs);
}

// Both silent forms share everything after the directory is settled.
int InstallAndWait(int allowShortcuts, bool launchProduct) {
    gInstallSettings.autoRun = false;
    // Without its thread the job wrote nothing at all.
    if (!StartInstallJob(allowShortcuts)) {
        OutputDebugStringW(L"vemtar setup: the install could not start\n");
        return kIncompleteExitCode;
    }
    WaitForInstallDone();
    // What is missing may be the product itself, or something it needs: it is not started.
    if (launchProduct && InstallIsComplete()) LaunchInstalledProgram(kProductProgram.text);
    return InstallIsComplete() ? kSilentExitCode : Incomplete();
}

// The folder is made and held only by the one installer running: two would make each other's.
int HoldOrRefuse() {
    const DirVerdict verdict = HoldInstallFolder(gInstallSettings.installDir);
    return verdict == DirVerdict::Accepted ? 0 : Refuse(verdict);
}

int RunExplicitDirectory(const StartPlan& plan) {
    DirVerdict verdict = JudgeDirectoryArgument(plan.installDirArg, gInstallSettings.installDir, kInstallDirSize);
    if (verdict != DirVerdict::Accepted) return Refuse(verdict);
    if (!TakeSingleInstanceMutex()) return AnotherInstallRunning();
    if (const int refused = HoldOrRefuse()) return refused;
    ReportInstallEvent(kBuildSettings.startInstallReport);
    const bool launch = plan.launch == LaunchRule::WhenFlagIsOne ? plan.launchFlagIsOne
                                                                 : gInstallSettings.launchAfterInstall;
    return InstallAndWait(plan.allowShortcuts, launch);
}

int RunDefaultDirectory() {
    if (!ExpandDefaultInstallDir()) return Refuse(DirVerdict::TooLong);
    DirVerdict verdict = JudgeInstallDir(gInstallSettings.installDir, kInstallDirSize);
    if (verdict != DirVerdict::Accepted) return Refuse(verdict);
    if (!TakeSingleInstanceMutex()) return AnotherInstallRunning();
    if (const int refused = HoldOrRefuse()) return refused;
    ReportInstallEvent(kBuildSettings.startInstallReport);
    return InstallAndWait(1, gInstallSettings.launchAfterInstall);
}

}  // namespace

int RunSilentInstall(const StartPlan& plan) {
    return plan.mode == RunMode::SilentExplicitDir ? RunExplicitDirectory(plan) : RunDefaultDirectory();
}
