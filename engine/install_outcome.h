#pragma once

#include <windows.h>

#include <cstddef>
#include <cstdint>

// What the job could not do: the payload files it did not write. The job writes this record on
// its own thread before it raises installDone; the windows and the silent modes read it only
// after installDone.
// Why an install stopped short of its switch or was undone after it, besides files not written.
enum class InstallStop {
    None,
    InTheWay,      // the folder is not this product's, and something of its own lies at a payload path
    CannotReplace, // a file in the switch's way cannot be moved aside (in use, read-only)
    Registration,  // a key or value of the uninstall entry or the vendor key could not be written
    UninstallData, // uninstall.dat could not be written
    WorkFolder,    // the switch's own work folder or journal could not be made
};

struct InstallOutcome {
    uint32_t filesNotWritten = 0;
    char firstPath[MAX_PATH] = "";  // the first one's payload path as in the manifest, code page 936
    DWORD firstError = 0;           // its system error code
    InstallStop stop = InstallStop::None;
    char stopWhat[MAX_PATH] = "";   // the relative path or the step it names, code page 936
    DWORD stopError = 0;
    bool undone = false;            // the switch was made and then undone
    bool restartNeeded = false;     // complete; what was moved aside goes at the next restart
};

// The exit code of a run whose install did not complete (ERROR_INSTALL_FAILURE).
constexpr int kIncompleteExitCode = 1603;

// Room for the text DescribeIncompleteInstall composes from any record, terminator included.
constexpr size_t kOutcomeTextSize = MAX_PATH + 128;

// Counts one payload file as not written; the first one's path (cut to fit) and error are kept.
void RecordFileNotWritten(const char* payloadPath, DWORD error);
const InstallOutcome& CurrentInstallOutcome();
// True when every payload file was written and nothing stopped or undid the install.
bool InstallIsComplete();
// The first reason the install stopped; later ones are not kept. what is cut to fit.
void RecordInstallStop(InstallStop stop, const char* what, DWORD error);
void RecordInstallUndone();
void RecordRestartNeeded();
// Back to a complete install, for a process that runs the job's steps more than once (tests).
void ResetInstallOutcome();

// "<count> files not written, first: <path> (error <code>)" in code page 936, the path with '\'
// separators. False, leaving an empty text, when it does not fit outSize bytes.
bool DescribeFilesNotWritten(const InstallOutcome& outcome, char* out, size_t outSize);
// The one line that says why an incomplete install is incomplete, in code page 936 with '\'
// separators: the files not written as DescribeFilesNotWritten has it, or the stop, then whether
// the install was undone or nothing was changed. False, leaving an empty text, when the install
// is complete or the line does not fit.
bool DescribeIncompleteInstall(const InstallOutcome& outcome, char* out, size_t outSize);

// Appends that line to the install log when the install is incomplete; nothing otherwise. Run
// after the uninstall-data step, which starts the log afresh, or with startLog at a stop before
// it, so that the log holds this run's story.
void LogIncompleteInstall(bool startLog = false);
