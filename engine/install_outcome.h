#pragma once

#include <windows.h>

#include <cstddef>
#include <cstdint>

// What the job could not do: the payload files it did not write. The job writes this record on
// its own thread before it raises installDone; the windows and the silent modes read it only
// after installDone.
struct InstallOutcome {
    uint32_t filesNotWritten = 0;
    char firstPath[MAX_PATH] = "";  // the first one's payload path as in the manifest, code page 936
    DWORD firstError = 0;           // its system error code
};

// The exit code of a run whose install did not complete (ERROR_INSTALL_FAILURE).
constexpr int kIncompleteExitCode = 1603;

// Room for the text DescribeFilesNotWritten composes from any record, terminator included.
constexpr size_t kOutcomeTextSize = MAX_PATH + 64;

// Counts one payload file as not written; the first one's path (cut to fit) and error are kept.
void RecordFileNotWritten(const char* payloadPath, DWORD error);
const InstallOutcome& CurrentInstallOutcome();
// True when every payload file was written.
bool InstallIsComplete();
// Back to a complete install, for a process that runs the job's steps more than once (tests).
void ResetInstallOutcome();

// "<count> files not written, first: <path> (error <code>)" in code page 936, the path with '\'
// separators. False, leaving an empty text, when it does not fit outSize bytes.
bool DescribeFilesNotWritten(const InstallOutcome& outcome, char* out, size_t outSize);
// A stale folder (its StaleFileList entry) left in part: foldersTooDeep folders of its tree lie
// deeper than the removal walks (engine/tree_removal.h) and were passed over with what is in
// them. Not a payload file: the install still completes. The first such folder is kept.
void RecordStaleFolderLeft(const char* staleEntry, uint32_t foldersTooDeep);

// Appends that text as one line to the install log when files were not written, and one line
// naming a stale folder left ("stale folder left: log\ (1 folders deeper than 64 levels)");
// nothing otherwise. Run after the uninstall-data step, which starts the log afresh.
void LogFilesNotWritten();
