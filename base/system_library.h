#pragma once

#include <windows.h>

// The one rule by which every layer loads a system DLL outside the KnownDLLs: from System32
// only, with the search flags where Windows knows them, else by its full path there (Windows 7
// without update KB2533623 refuses the flags with ERROR_INVALID_PARAMETER).

// Whether LoadLibraryExW takes the LOAD_LIBRARY_SEARCH_* flags; set once when the program
// restricts its DLL search (engine/dll_search.h). False until then.
void SetLibrarySearchFlagsSupported(bool supported);
bool LibrarySearchFlagsSupported();

// Loads a system DLL by name from System32 only; kept for the whole process. Null when it cannot
// be loaded.
HMODULE LoadSystemLibrary(const wchar_t* name);
