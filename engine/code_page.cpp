/*
 * Converts in two passes: the first only asks for the size, and the second writes once that is
 * known to fit.
 */
#include "engine/code_page.h"

#include <windows.h>

bool WideToNarrow(const wchar_t* text, char* out, size_t outSize) {
    if (outSize == 0) return false;
    out[0] = '\0';
    // Length -1 makes the call count the terminator as well, so "abc" needs 4; 0 means the
    // conversion failed.
    int needed = WideCharToMultiByte(kNarrowCodePage, 0, text, -1, nullptr, 0, nullptr, nullptr);
    if (needed <= 0 || size_t(needed) > outSize) return false;
    return WideCharToMultiByte(kNarrowCodePage, 0, text, -1, out, needed, nullptr, nullptr) == needed;
}

bool NarrowToWide(const char* text, wchar_t* out, size_t outUnits) {
    if (outUnits == 0) return false;
    out[0] = L'\0';
    int needed = MultiByteToWideChar(kNarrowCodePage, 0, text, -1, nullptr, 0);
    if (needed <= 0 || size_t(needed) > outUnits) return false;
    return MultiByteToWideChar(kNarrowCodePage, 0, text, -1, out, needed) == needed;
}
