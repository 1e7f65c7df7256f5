#pragma once

#include <windows.h>

// Every start: no handle inheritance, a new console, the window shown normally, the installer's
// environment. The install's own programs run from the installer with their own folder as the
// current directory (never the folder setup.exe was started from); what is started for the user
// goes through elevation.h's rule. A program that cannot be started is passed over silently.

// Starts a command line with currentDir as its current directory and waits for it at most waitMs;
// a program that runs longer keeps running. Long enough for the longest command any step
// composes; a longer one is not run.
void RunAndWait(const wchar_t* commandLine, const wchar_t* currentDir, DWORD waitMs);

// Starts installDir\fileName (installDir in its final form) by its full path, without waiting,
// in the install directory; through the user's shell when an elevated installer should.
void LaunchInstalledProgram(const wchar_t* fileName);

// Runs the statistics reporter (resource kReporterResourceId) for one event, from a private
// folder of its own (private_folder.h) in the temporary folder; the file and the folder are
// deleted at the next restart. Runs only the bytes written, held unchangeable until started.
// Waits at most one second.
void ReportInstallEvent(const char* reportArgument);

// Runs the icon-animation program that matches the system from the final-form install directory,
// with its switch and the shortcut name, when it is the payload's file.
void RunIconAnimationHelper(const char* finalDir);

// True for a 64-bit build, or for a 32-bit build that runs on 64-bit Windows.
bool SystemIs64Bit();

constexpr WORD kReporterResourceId = 3001;
