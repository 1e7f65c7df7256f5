#include "engine/code_page.h"

#include <windows.h>

#include <cstring>
#include <cwchar>

bool WideToNarrow(const wchar_t* text, char* out, size_t outSize) {
    if (outSize == 0) return false;
    out[0] = '\0';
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

bool CopyBounded(char* out, size_t outSize, const char* text) {
    size_t length = std::strlen(text);
    if (length >= outSize) {
        if (outSize > 0) out[0] = '\0';
        return false;
    }
    std::memcpy(out, text, length + 1);
    return true;
}

bool CopyBounded(wchar_t* out, size_t outUnits, const wchar_t* text) {
    size_t length = std::wcslen(text);
    if (length >= outUnits) {
        if (outUnits > 0) out[0] = L'\0';
        return false;
    }
    std::wmemcpy(out, text, length + 1);
    return true;
}
