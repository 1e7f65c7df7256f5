/*
 * Measures the text first and copies it only as a whole, so a text that is too long is not cut
 * short.
 */
#include "engine/bounded_copy.h"

#include <cstring>
#include <cwchar>

bool CopyBounded(char* out, size_t outSize, const char* text) {
    size_t length = std::strlen(text);
    // The terminator needs a place too: an outSize of 4 takes "abc" but refuses "abcd".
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
