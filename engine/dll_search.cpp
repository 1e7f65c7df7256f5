#include "engine/dll_search.h"

#include "base/bounded_copy.h"

namespace {

using SetDefaultDllDirectoriesFn = BOOL(WINAPI*)(DWORD);

// The DLLs the program links outside the KnownDLLs; loaded on first use (delay-load imports).
const wchar_t* const kDelayLoadedDlls[] = {L"gdiplus.dll", L"netapi32.dll"};

bool gSearchFlagsSupported = false;

SetDefaultDllDirectoriesFn FindSetDefaultDllDirectories() {
    // kernel32 is a KnownDLL and already loaded; the function is missing on unpatched Windows 7.
    HMODULE kernel = GetModuleHandleW(L"kernel32.dll");
    if (!kernel) return nullptr;
    return reinterpret_cast<SetDefaultDllDirectoriesFn>(
        reinterpret_cast<void*>(GetProcAddress(kernel, "SetDefaultDllDirectories")));
}

HMODULE LoadFromSystem32ByPath(const wchar_t* name) {
    wchar_t system[MAX_PATH];
    wchar_t path[MAX_PATH + 16];
    const UINT units = GetSystemDirectoryW(system, MAX_PATH);
    if (units == 0 || units >= MAX_PATH) return nullptr;
    if (!JoinPath(path, MAX_PATH + 16, {system, L"\\", name})) return nullptr;
    return LoadLibraryW(path);
}

}  // namespace

bool RestrictDllSearchToSystem32() {
    const SetDefaultDllDirectoriesFn setDefault = FindSetDefaultDllDirectories();
    if (setDefault && setDefault(LOAD_LIBRARY_SEARCH_SYSTEM32)) {
        gSearchFlagsSupported = true;
        return true;
    }
    SetDllDirectoryW(L"");
    // A module loaded by full path is found by its name later: the delay-load helper's load by
    // name then gets this copy.
    for (const wchar_t* name : kDelayLoadedDlls) LoadFromSystem32ByPath(name);
    return false;
}

HMODULE LoadSystemLibrary(const wchar_t* name) {
    if (!gSearchFlagsSupported) return LoadFromSystem32ByPath(name);
    return LoadLibraryExW(name, nullptr, LOAD_LIBRARY_SEARCH_SYSTEM32);
}

HMODULE LoadProductLibrary(const wchar_t* fullPath) {
    if (!gSearchFlagsSupported) return LoadLibraryW(fullPath);
    return LoadLibraryExW(fullPath, nullptr, LOAD_LIBRARY_SEARCH_DLL_LOAD_DIR | LOAD_LIBRARY_SEARCH_SYSTEM32);
}
