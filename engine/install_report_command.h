#pragma once

#include <cstddef>

#include "engine/path_table.h"

// Room for the narrow text of the longest report command: a job-form directory and a list entry
// of one path record each (without their terminators), the two quotes and the terminator.
constexpr size_t kReportTextSize = 2 * (kPathRecordSize - 1) + 3;

// The narrow (code page 936) text of one report-list entry's command line: the program's full
// path (job-form install directory + the entry up to its first space) in double quotes, then the
// first space and everything after it. False, with an empty result, when it does not fit outSize.
bool ReportCommandText(const char* jobFormDir, const char* entry, char* out, size_t outSize);

// Builds the command line of one report-list entry ("Program.exe arguments"): the program's full
// path (job-form install directory + program) in double quotes, a space and the arguments.
// False, with an empty result, when the narrow text does not fit kReportTextSize or the wide
// command line would not fit outUnits.
bool ComposeReportCommand(const char* jobFormDir, const char* entry, wchar_t* out, size_t outUnits);
