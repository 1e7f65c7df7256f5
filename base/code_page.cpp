#include "base/code_page.h"

#include <windows.h>

// Without best fit a missing character becomes '?' rather than a look-alike that names another
// path: the checks made on the narrow text must hold for the path that is used.
constexpr DWORD kNoLookAlikes = WC_NO_BEST_FIT_CHARS;

bool WideToNarrow(const wchar_t* text, char* out, size_t outSize) {
    if (outSize == 0) return false;
    out[0] = '\0';
    int needed = WideCharToMultiByte(kNarrowCodePage, kNoLookAlikes, text, -1, nullptr, 0, nullptr, nullptr);
    if (needed <= 0 || size_t(needed) > outSize) return false;
    return WideCharToMultiByte(kNarrowCodePage, kNoLookAlikes, text, -1, out, needed, nullptr, nullptr) == needed;
}

bool NarrowToWide(const char* text, wchar_t* out, size_t outUnits) {
    if (outUnits == 0) return false;
    out[0] = L'\0';
    int needed = MultiByteToWideChar(kNarrowCodePage, 0, text, -1, nullptr, 0);
    if (needed <= 0 || size_t(needed) > outUnits) return false;
    return MultiByteToWideChar(kNarrowCodePage, 0, text, -1, out, needed) == needed;
}
