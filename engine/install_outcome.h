#pragma once

#include <windows.h>

#include <cstdint>

// What the job could not do: the payload files it did not write. The job writes this record on
// its own thread before it raises installDone; the windows and the silent modes read it only
// after installDone.
struct InstallOutcome {
    uint32_t filesNotWritten = 0;
    char firstPath[MAX_PATH] = "";  // the first one's payload path as in the manifest, code page 936
    DWORD firstError = 0;           // its system error code
};

// Counts one payload file as not written; the first one's path (cut to fit) and error are kept.
void RecordFileNotWritten(const char* payloadPath, DWORD error);
const InstallOutcome& CurrentInstallOutcome();
// True when every payload file was written.
bool InstallIsComplete();
// Back to a complete install, for a process that runs the job's steps more than once (tests).
void ResetInstallOutcome();
