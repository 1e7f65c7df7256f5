#include "engine/decimal_text.h"

#include <cstring>

namespace {

// The twenty digits of the largest magnitude and a sign.
constexpr size_t kMaxDecimalChars = 21;

}  // namespace

size_t FormatDecimal(uint32_t value, wchar_t (&out)[kDecimalUnits]) {
    wchar_t reversed[kDecimalUnits];
    size_t count = 0;
    do {
        reversed[count++] = wchar_t(L'0' + value % 10);
        value /= 10;
    } while (value != 0);
    for (size_t i = 0; i < count; ++i) out[i] = reversed[count - 1 - i];
    out[count] = L'\0';
    return count;
}

bool AppendDecimal(char* out, size_t outSize, int64_t value) {
    // The magnitude in unsigned arithmetic: negating the smallest value would overflow.
    uint64_t magnitude = value < 0 ? uint64_t(0) - uint64_t(value) : uint64_t(value);
    char reversed[kMaxDecimalChars];
    size_t count = 0;
    do {
        reversed[count++] = char('0' + magnitude % 10);
        magnitude /= 10;
    } while (magnitude != 0);
    if (value < 0) reversed[count++] = '-';

    const size_t length = strnlen(out, outSize);
    if (length + count + 1 > outSize) return false;
    for (size_t i = 0; i < count; ++i) out[length + i] = reversed[count - 1 - i];
    out[length + count] = '\0';
    return true;
}
