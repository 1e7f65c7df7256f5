#pragma once

#include <string>

// Appends "file name TAB command line TAB current directory" (UTF-8) to the file named by the
// environment variable VEMTAR_SAMPLE_TRACE, when it is set. One write, so lines of programs
// that run at the same time never interleave.
void AppendTraceLine();

// The same with an event text in place of the command line ("WM_CLOSE 1 main").
void AppendTraceEvent(const std::wstring& event);
