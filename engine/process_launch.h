#pragma once

#include <windows.h>

// Every start: no handle inheritance, a new console, the window shown normally, the installer's
// environment and current directory. A program that cannot be started is passed over silently.

// Starts a command line and waits for it at most waitMs; a program that runs longer keeps running.
// Long enough for the longest command any step composes; a longer one is not run.
void RunAndWait(const wchar_t* commandLine, DWORD waitMs);
// The same for a code-page-936 command line, with the same limit.
void RunAndWait(const char* commandLine, DWORD waitMs);

// Starts installDir\fileName (installDir in its final form) by its full path, without waiting.
void LaunchInstalledProgram(const wchar_t* fileName);

// Runs the statistics reporter (resource kReporterResourceId) for one event, from a temporary file of its
// own that is deleted at the next restart. Waits at most one second.
void ReportInstallEvent(const char* reportArgument);

// Runs the icon-animation program that matches the system from the final-form install directory,
// with its switch and the shortcut name.
void RunIconAnimationHelper(const char* finalDir);

// True for a 64-bit build, or for a 32-bit build that runs on 64-bit Windows.
bool SystemIs64Bit();

constexpr WORD kReporterResourceId = 3001;
