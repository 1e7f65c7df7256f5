#pragma once

#include <windows.h>

// Starting what the installer starts for the user (the product, a web page, a shell verb) as the
// user: an elevated installer hands it to the desktop shell's own process, so it runs with the
// user's token and a verb is looked up as the shell itself sees it.

// True when the current process should start such things through the user's shell
// (StartsThroughUserShell with the current facts).
bool UserShellStartsForUs();

// Asks the desktop shell's process to run verb (null: the default verb) on file with parameters
// (may be null) in directory (may be null). False when the shell could not be reached; nothing is
// then started, neither here nor there.
bool ShellExecuteThroughUserShell(const wchar_t* verb, const wchar_t* file, const wchar_t* parameters,
                                  const wchar_t* directory, int show);

// Either of the two: through the user's shell when UserShellStartsForUs, else ShellExecuteW from
// this process.
void ShellExecuteForUser(const wchar_t* verb, const wchar_t* file, const wchar_t* parameters,
                         const wchar_t* directory, int show);
