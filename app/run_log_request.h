#pragma once

#include <windows.h>

#include <cstddef>

#include "app/command_line.h"

// The run log a silent command line asks for (/LOG=path, or /LOG for a file of the temporary
// folder named after the date and time): where it goes, whether it may go there, and this run's
// own lines in it. The log is the one thing a refused run writes.

// Opens the plan's run log, when it asks for one, for a run whose install directory is
// installDir (its final form; null when the directory was refused), and writes the run's first
// lines: when it started, its command line as the system passed it, and where the log is.
// Returns 0, or kRefusedExitCode after one debugger line when the path names no file, the log
// cannot be made, or it lies inside the install directory, whose stale folders the job removes.
int OpenRequestedRunLog(const StartPlan& plan, const wchar_t* installDir, const wchar_t* commandLine);

// The directory as the install uses it.
void WriteRunLogDirectory(const wchar_t* installDir);
// The last line; returns exitCode.
int WriteRunLogExitCode(int exitCode);

// True when path (a full path) is folder itself or lies below it, compared without regard to case.
bool LiesInsideFolder(const wchar_t* path, const wchar_t* folder);

// True for a full path in the device namespaces ("\\.\CON", "\\?\C:\x"): not a plain file path.
bool IsDeviceNamespacePath(const wchar_t* path);

// "vemtar-setup-YYYYMMDD-HHMMSS.log" for a local time. False, with an empty result, when it does
// not fit outUnits.
bool TemporaryLogName(const SYSTEMTIME& time, wchar_t* out, size_t outUnits);
