#pragma once

#include <windows.h>

// The run log the command line asks for (/LOG): one file of this run's own, beside the install
// log, which the next install starts afresh. UTF-8 (a byte-order mark when the file is new), one
// message per line, CR LF. It collects the run's own lines, every install-log line as the install
// log has it, and every debugger line. Opened once for appending and held until the process
// ends: others may read it meanwhile but not write it, and nothing is ever cut from it. Without
// an open run log every writer here does nothing.

// Opens the log at a full path, making its missing folders first; only a file on a disk is
// taken. Returns 0, or the system error code when it cannot be opened.
DWORD OpenRunLog(const wchar_t* path);

// Closes the log, for a process that opens more than one (tests): a run holds its log to its end.
void CloseRunLog();

// One line: the label (ASCII), then the text. A line break inside the text becomes a space, so
// one message never reads as two.
void WriteRunLogLine(const char* label, const wchar_t* text);
// A line of the install log, code page 936.
void WriteRunLogInstallLogLine(const char* text);

// One line to the debugger output and to the run log. A trailing line break is the debugger's.
void TraceLine(const wchar_t* text);
