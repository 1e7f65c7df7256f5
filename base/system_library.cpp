/*
 * Picks one of two ways to load by a flag that starts false, so a load made before the setter has
 * run builds the full path itself.
 */
#include "base/system_library.h"

#include "base/bounded_copy.h"

namespace {

bool gSearchFlagsSupported = false;

HMODULE LoadFromSystem32ByPath(const wchar_t* name) {
    wchar_t system[MAX_PATH];
    wchar_t path[MAX_PATH + 16];
    const UINT units = GetSystemDirectoryW(system, MAX_PATH);
    // GetSystemDirectoryW gives 0 on failure and the size needed when the buffer is too small, so
    // 260 or more means no path was stored.
    if (units == 0 || units >= MAX_PATH) return nullptr;
    if (!JoinPath(path, MAX_PATH + 16, {system, L"\\", name})) return nullptr;
    return LoadLibraryW(path);
}

}  // namespace

void SetLibrarySearchFlagsSupported(bool supported) { gSearchFlagsSupported = supported; }

bool LibrarySearchFlagsSupported() { return gSearchFlagsSupported; }

HMODULE LoadSystemLibrary(const wchar_t* name) {
    if (!gSearchFlagsSupported) return LoadFromSystem32ByPath(name);
    return LoadLibraryExW(name, nullptr, LOAD_LIBRARY_SEARCH_SYSTEM32);
}
