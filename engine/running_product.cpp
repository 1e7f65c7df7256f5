#include "engine/running_product.h"

#include <cstring>

#include "base/code_page.h"
#include "base/handles.h"
#include "engine/build_settings.h"
#include "engine/edition.h"
#include "engine/install_settings.h"
#include "engine/registry_view.h"
#include "engine/uninstall_key.h"

const wchar_t kProductWindowProperty[] = EDITION_PRODUCT_WINDOW_MARK;
const wchar_t kProductChildWindowProperty[] = EDITION_PRODUCT_CHILD_WINDOW_MARK;

namespace {

constexpr size_t kLocationUnits = 260;
constexpr size_t kUninstallKeyUnits = kLocationUnits + 64;

// Lives on the caller's stack for one enumeration.
struct MarkSearch {
    const wchar_t* propertyName;
    HWND found;
};

BOOL CALLBACK TestWindowMark(HWND window, LPARAM context) {
    MarkSearch* search = reinterpret_cast<MarkSearch*>(context);
    if (GetPropW(window, search->propertyName) != reinterpret_cast<HANDLE>(window)) return TRUE;
    search->found = window;
    return FALSE;
}

}  // namespace

HWND FindMarkedWindow(const wchar_t* propertyName) {
    MarkSearch search = {propertyName, nullptr};
    EnumWindows(TestWindowMark, reinterpret_cast<LPARAM>(&search));
    return search.found;
}

HWND FindMarkedChildWindow(HWND parent, const wchar_t* propertyName) {
    MarkSearch search = {propertyName, nullptr};
    EnumChildWindows(parent, TestWindowMark, reinterpret_cast<LPARAM>(&search));
    return search.found;
}

HWND FindMarkedChild(const wchar_t* windowProperty, const wchar_t* childProperty) {
    HWND window = FindMarkedWindow(windowProperty);
    return window ? FindMarkedChildWindow(window, childProperty) : nullptr;
}

bool TerminateWindowProcessNamed(HWND window, const wchar_t* programName) {
    // Any program can mark a window: only the process behind this window is a candidate, and
    // only when it is the product's program.
    DWORD processId = 0;
    if (!window || GetWindowThreadProcessId(window, &processId) == 0 || processId == 0) return false;
    ScopedHandle process(OpenProcess(PROCESS_TERMINATE | PROCESS_QUERY_LIMITED_INFORMATION, FALSE, processId));
    if (!process.IsValid()) return false;
    wchar_t image[MAX_PATH];
    DWORD units = MAX_PATH;
    if (!QueryFullProcessImageNameW(process.Get(), 0, image, &units)) return false;
    const wchar_t* name = image;
    for (DWORD i = 0; i < units; ++i)
        if (image[i] == L'\\' || image[i] == L'/') name = image + i + 1;
    if (lstrcmpiW(name, programName) != 0) return false;
    return TerminateProcess(process.Get(), 0) != FALSE;
}

bool InstallLocationFromValue(const BYTE* data, DWORD byteCount, char* out, size_t outSize) {
    // The value need not end in a terminator: take what is there, up to the first NUL.
    wchar_t location[kLocationUnits + 1] = {};
    const size_t units = byteCount / sizeof(wchar_t) < kLocationUnits ? byteCount / sizeof(wchar_t) : kLocationUnits;
    std::memcpy(location, data, units * sizeof(wchar_t));
    char narrow[kInstallDirSize];
    if (!WideToNarrow(location, narrow, sizeof narrow)) return false;
    return CopyBounded(out, outSize, narrow);
}

bool PrefillInstallLocation() {
    // The root is plain ASCII, which code page 936 maps one to one: converting the name after it
    // gives the same key, and the same refusal, as converting the joined narrow text.
    wchar_t wideKey[kUninstallKeyUnits];
    const size_t rootUnits = sizeof kUninstallRoot / sizeof kUninstallRoot[0] - 1;
    if (!CopyBounded(wideKey, kUninstallKeyUnits, kUninstallRoot) ||
        !NarrowToWide(kBuildSettings.displayName, wideKey + rootUnits, kUninstallKeyUnits - rootUnits)) {
        return false;
    }

    ScopedKey key;
    if (RegOpenKeyExW(HKEY_LOCAL_MACHINE, wideKey, 0, KEY_READ | kRegistryView, key.Receive()) != ERROR_SUCCESS) return false;
    BYTE data[kLocationUnits * sizeof(wchar_t)];
    DWORD size = sizeof data;
    DWORD type = REG_NONE;
    if (RegQueryValueExW(key.Get(), L"InstallLocation", nullptr, &type, data, &size) != ERROR_SUCCESS) return false;
    // Only plain text is a directory: a number or binary data would become a nonsense path, and
    // unexpanded "%...%" text a folder below the current directory. The install writes REG_SZ.
    if (type != REG_SZ) return false;

    char location[kInstallDirSize];
    if (!InstallLocationFromValue(data, size, location, sizeof location)) return false;
    std::memset(gInstallSettings.installDir, 0, kInstallDirSize);
    std::memcpy(gInstallSettings.installDir, location, std::strlen(location) + 1);
    return true;
}
