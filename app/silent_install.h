#pragma once

#include "app/command_line.h"

// The silent runs: no window, the job on its own thread, polled once a second.
// Returns the process exit code: the silent run's own, or kRefusedExitCode for a refused command
// line, directory or run log. commandLine is the text the system passed, for the run log.
int RunSilentInstall(const StartPlan& plan, const wchar_t* commandLine);
