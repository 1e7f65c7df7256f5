#include "engine/dll_search.h"

namespace {

// The DLLs the program links outside the KnownDLLs; loaded on first use (delay-load imports).
const wchar_t* const kDelayLoadedDlls[] = {L"gdiplus.dll", L"netapi32.dll"};

SetDefaultDllDirectoriesFn FindSetDefaultDllDirectories() {
    // kernel32 is a KnownDLL and already loaded; the function is missing on unpatched Windows 7.
    HMODULE kernel = GetModuleHandleW(L"kernel32.dll");
    if (!kernel) return nullptr;
    return reinterpret_cast<SetDefaultDllDirectoriesFn>(
        reinterpret_cast<void*>(GetProcAddress(kernel, "SetDefaultDllDirectories")));
}

}  // namespace

bool RestrictDllSearchToSystem32(SetDefaultDllDirectoriesFn setDefault) {
    if (setDefault && setDefault(LOAD_LIBRARY_SEARCH_SYSTEM32)) {
        SetLibrarySearchFlagsSupported(true);
        return true;
    }
    SetLibrarySearchFlagsSupported(false);
    SetDllDirectoryW(L"");
    // A module loaded by full path is found by its name later: the delay-load helper's load by
    // name then gets this copy.
    for (const wchar_t* name : kDelayLoadedDlls) LoadSystemLibrary(name);
    return false;
}

bool RestrictDllSearchToSystem32() { return RestrictDllSearchToSystem32(FindSetDefaultDllDirectories()); }

HMODULE LoadProductLibrary(const wchar_t* fullPath) {
    // The altered search path puts the library's own folder in place of the program's.
    if (!LibrarySearchFlagsSupported()) return LoadLibraryExW(fullPath, nullptr, LOAD_WITH_ALTERED_SEARCH_PATH);
    return LoadLibraryExW(fullPath, nullptr, LOAD_LIBRARY_SEARCH_DLL_LOAD_DIR | LOAD_LIBRARY_SEARCH_SYSTEM32);
}
