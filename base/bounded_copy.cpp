/*
 * Copies, appends and joins terminated text in fixed buffers, failing rather than truncating.
 * Lengths are measured before any text is written, and each size test leaves room for the
 * terminator. Source and target must not overlap, because the bytes move with memcpy or wmemcpy.
 */
#include "base/bounded_copy.h"

#include <cstring>
#include <cwchar>
#include <numeric>

namespace {

template <class Char>
size_t TextLength(const Char* text) {
    size_t length = 0;
    while (text[length] != Char()) ++length;
    return length;
}

// Measures first, so a refused join writes nothing but the empty result's terminator.
template <class Char>
bool JoinParts(Char* out, size_t outUnits, std::initializer_list<const Char*> parts) {
    if (outUnits == 0) return false;
    const size_t total = std::accumulate(parts.begin(), parts.end(), size_t(0),
                                         [](size_t sum, const Char* part) { return sum + TextLength(part); });
    // Parts of 3 and 4 units need an outUnits of at least 8, the last for the terminator.
    if (total + 1 > outUnits) {
        out[0] = Char();
        return false;
    }
    size_t length = 0;
    for (const Char* part : parts) {
        const size_t partLength = TextLength(part);
        std::memcpy(out + length, part, partLength * sizeof(Char));
        length += partLength;
    }
    out[length] = Char();
    return true;
}

}  // namespace

bool CopyBounded(char* out, size_t outSize, const char* text) {
    size_t length = std::strlen(text);
    // Four characters need an outSize of 5. A size of 0 always lands here, where not even a
    // terminator may be written.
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

bool AppendBounded(char* out, size_t outSize, const char* text) {
    // Bounded by outSize: if out holds no terminator, length equals outSize and the test below
    // refuses the append.
    const size_t length = strnlen(out, outSize);
    const size_t textLength = std::strlen(text);
    if (length + textLength + 1 > outSize) return false;
    std::memcpy(out + length, text, textLength + 1);
    return true;
}

bool JoinPath(char* out, size_t outSize, std::initializer_list<const char*> parts) {
    return JoinParts(out, outSize, parts);
}

bool JoinPath(wchar_t* out, size_t outUnits, std::initializer_list<const wchar_t*> parts) {
    return JoinParts(out, outUnits, parts);
}
