#pragma once

#include <windows.h>

// The install job: one fixed sequence of steps over gInstallSettings. It reports no progress and
// raises installDone as its very last action. Its files are written beside the installed ones
// and switched into place only when all are written; when that cannot be done, or the uninstall
// data or registration after the switch fails, the installed version stays as it was and the
// install outcome (engine/install_outcome.h) says why. allowShortcuts 0 skips the desktop,
// quick-launch and taskbar shortcuts. Runs at most once per process.
int InstallJob(int allowShortcuts);

// Thread routine for CreateThread; the parameter carries allowShortcuts.
DWORD WINAPI InstallJobThread(LPVOID allowShortcuts);

// Starts the job on a new thread of its own; the handle is not kept. False when no thread
// could be made.
bool StartInstallJob(int allowShortcuts);
