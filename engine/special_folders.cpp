/*
 * Looks up a shell folder and hands its path to the caller's buffer, extending it only for the
 * application-data folder.
 */
#include "engine/special_folders.h"

#include <windows.h>
#include <shlobj.h>

#include "base/bounded_copy.h"

namespace {

const wchar_t kQuickLaunch[] = L"\\Microsoft\\Internet Explorer\\Quick Launch";
// 259 units of path plus 42 for the suffix with its terminator make 301, exactly
// kSpecialFolderUnits.
static_assert(MAX_PATH - 1 + sizeof kQuickLaunch / sizeof kQuickLaunch[0] <= kSpecialFolderUnits,
              "every shell folder fits with the quick-launch folder");

}  // namespace

bool SpecialFolderPath(int csidl, wchar_t* out, size_t outUnits) {
    wchar_t path[MAX_PATH] = {};
    if (FAILED(SHGetFolderPathW(nullptr, csidl, nullptr, SHGFP_TYPE_CURRENT, path)) || path[0] == L'\0') {
        if (outUnits > 0) out[0] = L'\0';
        return false;
    }
    if (csidl == CSIDL_APPDATA) return JoinPath(out, outUnits, {path, kQuickLaunch});
    return CopyBounded(out, outUnits, path);
}
