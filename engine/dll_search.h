#pragma once

#include <windows.h>

#include "base/system_library.h"

// Restricts where this process looks for DLLs named without a path to System32, before any DLL
// outside the program's import table is loaded: the program's own folder (often a downloads
// folder) and the current directory are never searched. Where Windows cannot restrict the search
// (Windows 7 without update KB2533623) it drops the current directory and loads the DLLs the
// program links on first use from System32 by full path instead. False in that case.
bool RestrictDllSearchToSystem32();

// The same with the system's SetDefaultDllDirectories given: null stands for a Windows without
// it (the tests take that way).
using SetDefaultDllDirectoriesFn = BOOL(WINAPI*)(DWORD);
bool RestrictDllSearchToSystem32(SetDefaultDllDirectoriesFn setDefault);

// Loads a DLL of the product from its full path. Its own dependencies are looked for beside it
// and in System32 (where Windows lacks the search flags: beside it and in the system's standard
// places, never in the program's folder first).
HMODULE LoadProductLibrary(const wchar_t* fullPath);
