#pragma once

#include <windows.h>

// Restricts where this process looks for DLLs named without a path to System32, before any DLL
// outside the program's import table is loaded: the program's own folder (often a downloads
// folder) and the current directory are never searched. Where Windows cannot restrict the search
// (Windows 7 without update KB2533623) it drops the current directory and loads the DLLs the
// program links on first use from System32 by full path instead. False in that case.
bool RestrictDllSearchToSystem32();

// Loads a system DLL outside the KnownDLLs by name, from System32 only; kept for the whole
// process. Null when it cannot be loaded.
HMODULE LoadSystemLibrary(const wchar_t* name);

// Loads a DLL of the product from its full path. Its own dependencies are looked for beside it
// and in System32 only.
HMODULE LoadProductLibrary(const wchar_t* fullPath);
