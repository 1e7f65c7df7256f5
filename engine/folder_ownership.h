#pragma once

#include <windows.h>

// Whose the install folder is. The cleanup of earlier installations (stale files and folders,
// their uninstall entries and desktop shortcuts) runs only in a folder that is an earlier
// installation of this product; in any other folder nothing that is there is deleted or replaced.

// True when the held folder holds this product's uninstall.dat (its size, and this edition's
// display or shortcut name in it), or the main program and one of EarlierInstallFiles.
bool IsEarlierInstallation(HANDLE installFolder);

// True when the relative path (code page 936, '/' separators) names an existing entry in the
// folder, or when an entry that is not a plain folder stands where one of its folders must be.
bool PathIsTaken(HANDLE installFolder, const char* relative);
bool PathIsTaken(HANDLE installFolder, const wchar_t* relative);
