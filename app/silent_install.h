#pragma once

#include "app/command_line.h"

// The silent runs: no window, the job on its own thread, polled once a second.
// Returns the process exit code: the silent run's own, or kRefusedExitCode for a refused directory.
int RunSilentInstall(const StartPlan& plan);
