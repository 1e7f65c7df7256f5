#include "app/silent_install.h"

#include <windows.h>

#include <cwchar>

#include "app/default_install_dir.h"
#include "app/run_log_request.h"
#include "app/single_instance.h"
#include "base/bounded_copy.h"
#include "base/code_page.h"
#include "engine/build_settings.h"
#include "engine/decimal_text.h"
#include "engine/drive_install_space.h"
#include "engine/edition.h"
#include "engine/held_install_folder.h"
#include "engine/install_dir_forms.h"
#include "engine/install_dir_judge.h"
#include "engine/install_job.h"
#include "engine/install_outcome.h"
#include "engine/install_settings.h"
#include "engine/path_table.h"
#include "engine/process_launch.h"
#include "engine/run_log.h"

namespace {

constexpr int kSilentExitCode = 2;
constexpr int kAnotherInstallExitCode = 1618;  // ERROR_INSTALL_ALREADY_RUNNING
constexpr int kRestartExitCode = 3010;         // ERROR_SUCCESS_REBOOT_REQUIRED: complete after a restart
constexpr DWORD kPollIntervalMs = 1000;

// Room for the prefix, the longest verdict text and the line end.
constexpr size_t kRefusalLineUnits = 128;

int Refuse(DirVerdict verdict) {
    wchar_t line[kRefusalLineUnits];
    if (JoinPath(line, kRefusalLineUnits, {EDITION_TRACE_PREFIX, DescribeVerdict(verdict), L"\n"})) TraceLine(line);
    return kRefusedExitCode;
}

// The argument is the user's own text, of any length: it is cut to fit, so the line is never lost.
int RefuseCommandLine(const StartPlan& plan) {
    wchar_t argument[MAX_PATH];
    const size_t length = wcsnlen(plan.faultArgument, MAX_PATH - 1);
    wmemcpy(argument, plan.faultArgument, length);
    argument[length] = L'\0';
    wchar_t line[2 * MAX_PATH + kRefusalLineUnits];
    if (JoinPath(line, sizeof line / sizeof line[0], {EDITION_TRACE_PREFIX, DescribeFault(plan.fault), L" ", argument, L"\n"}))
        TraceLine(line);
    return kRefusedExitCode;
}

// Before anything is reported, written or deleted.
int AnotherInstallRunning() {
    TraceLine(EDITION_TRACE_PREFIX L"another installation is in progress\n");
    return kAnotherInstallExitCode;
}

// One debugger line in the refusal line's style: what was not done and why.
int Incomplete() {
    constexpr size_t kLineUnits = kOutcomeTextSize + 16;  // the prefix and the line end
    char text[kOutcomeTextSize];
    wchar_t wide[kOutcomeTextSize];
    wchar_t line[kLineUnits];
    if (DescribeIncompleteInstall(CurrentInstallOutcome(), text, sizeof text) &&
        NarrowToWide(text, wide, kOutcomeTextSize) && JoinPath(line, kLineUnits, {EDITION_TRACE_PREFIX, wide, L"\n"}))
        TraceLine(line);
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
        TraceLine(EDITION_TRACE_PREFIX L"the install could not start\n");
        return kIncompleteExitCode;
    }
    WaitForInstallDone();
    // What is missing may be the product itself, or something it needs: it is not started.
    if (launchProduct && InstallIsComplete()) LaunchInstalledProgram(kProductProgram.text);
    if (!InstallIsComplete()) return Incomplete();
    return CurrentInstallOutcome().restartNeeded ? kRestartExitCode : kSilentExitCode;
}

// Before anything changes: the drive must hold every new file while the old ones still exist.
int RefuseWithoutSpace() {
    wchar_t dir[kInstallDirSize];
    if (!NarrowToWide(gInstallSettings.installDir, dir, kInstallDirSize)) return 0;
    const DriveSpace space = InstallDriveSpace(dir);
    if (!space.known || space.freeBytes >= space.neededBytes) return 0;
    LetGoOfInstallFolder();
    char text[kRefusalLineUnits] = "not enough disk space: ";
    wchar_t wide[kRefusalLineUnits];
    wchar_t line[2 * kRefusalLineUnits];
    if (AppendDecimal(text, sizeof text, int64_t(space.neededBytes)) &&
        AppendBounded(text, sizeof text, " bytes needed, ") &&
        AppendDecimal(text, sizeof text, int64_t(space.freeBytes)) && AppendBounded(text, sizeof text, " bytes free") &&
        NarrowToWide(text, wide, kRefusalLineUnits) &&
        JoinPath(line, 2 * kRefusalLineUnits, {EDITION_TRACE_PREFIX, wide, L"\n"}))
        TraceLine(line);
    return kIncompleteExitCode;
}

// The directory into gInstallSettings.installDir, or why it is refused; nothing is written.
DirVerdict SettleDirectory(const StartPlan& plan) {
    if (plan.mode == RunMode::SilentExplicitDir)
        return JudgeDirectoryArgument(plan.installDirArg, gInstallSettings.installDir, kInstallDirSize);
    if (!ExpandDefaultInstallDir()) return DirVerdict::TooLong;
    return JudgeInstallDir(gInstallSettings.installDir, kInstallDirSize);
}

// The folder is made and held only by the one installer running: two would make each other's.
int HoldOrRefuse() {
    const DirVerdict verdict = HoldInstallFolder(gInstallSettings.installDir);
    return verdict == DirVerdict::Accepted ? 0 : Refuse(verdict);
}

int RunSettled(const StartPlan& plan) {
    if (!TakeSingleInstanceMutex()) return AnotherInstallRunning();
    if (const int refused = HoldOrRefuse()) return refused;
    if (const int refused = RefuseWithoutSpace()) return refused;
    ReportInstallEvent(kBuildSettings.startInstallReport);
    const bool launch = plan.launch == LaunchRule::WhenFlagIsOne ? plan.launchFlagIsOne
                                                                 : gInstallSettings.launchAfterInstall;
    return InstallAndWait(plan.allowShortcuts, launch);
}

}  // namespace

int RunSilentInstall(const StartPlan& plan, const wchar_t* commandLine) {
    // A faulty command line is refused whatever its directory says.
    const bool faulty = plan.fault != CommandLineFault::None;
    const DirVerdict verdict = faulty ? DirVerdict::Accepted : SettleDirectory(plan);
    const bool settled = !faulty && verdict == DirVerdict::Accepted;
    const InstallDirForms forms = MakeInstallDirForms(gInstallSettings.installDir);
    // Opened before any refusal is said, so that the refusal is in it too.
    if (OpenRequestedRunLog(plan, settled ? forms.wideFinalForm : nullptr, commandLine) != 0) return kRefusedExitCode;
    if (faulty) return WriteRunLogExitCode(RefuseCommandLine(plan));
    if (!settled) return WriteRunLogExitCode(Refuse(verdict));
    WriteRunLogDirectory(forms.wideFinalForm);
    return WriteRunLogExitCode(RunSettled(plan));
}
