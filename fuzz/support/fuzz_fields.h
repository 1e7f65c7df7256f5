#pragma once

// Turns one fuzz input into the texts a rule takes, the same way on every target: fields are
// separated by NUL bytes; a wide text is its field read as UTF-8 (invalid bytes taken as their
// own value) and stored one UTF-16 unit per wchar_t, whatever the size of wchar_t.
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

namespace fuzz {

inline std::vector<std::string> SplitFields(const uint8_t* data, size_t size, size_t maxFields) {
    std::vector<std::string> fields(1);
    for (size_t i = 0; i < size; ++i) {
        if (data[i] == 0 && fields.size() < maxFields) {
            fields.emplace_back();
        } else {
            fields.back() += char(data[i]);
        }
    }
    return fields;
}

// The field at index i, or an empty text when the input has fewer fields.
inline const std::string& Field(const std::vector<std::string>& fields, size_t i) {
    static const std::string kEmpty;
    return i < fields.size() ? fields[i] : kEmpty;
}

inline std::wstring WideUnits(const std::string& utf8) {
    std::wstring out;
    for (size_t i = 0; i < utf8.size();) {
        const unsigned char b = static_cast<unsigned char>(utf8[i]);
        const size_t extra = b >= 0xF0 && b < 0xF8 ? 3 : b >= 0xE0 ? 2 : b >= 0xC0 ? 1 : 0;
        uint32_t code = extra == 3 ? b & 7u : extra == 2 ? b & 15u : extra == 1 ? b & 31u : b;
        bool valid = b < 0x80 || extra > 0;
        for (size_t k = 1; valid && k <= extra; ++k) {
            if (i + k >= utf8.size() || (static_cast<unsigned char>(utf8[i + k]) & 0xC0) != 0x80) valid = false;
            else code = code << 6 | (static_cast<unsigned char>(utf8[i + k]) & 0x3Fu);
        }
        if (!valid) {
            out += wchar_t(b);
            ++i;
            continue;
        }
        i += extra + 1;
        if (code >= 0x10000 && code < 0x110000) {
            code -= 0x10000;
            out += wchar_t(0xD800 + (code >> 10));
            out += wchar_t(0xDC00 + (code & 0x3FF));
        } else {
            out += wchar_t(code & 0xFFFF);
        }
    }
    // Each unit ends the text at its first zero, as in a C string.
    return out.substr(0, out.find(L'\0'));
}

// A small number taken from a field's first bytes (0 when it is empty).
inline size_t SmallNumber(const std::string& field, size_t limit) {
    size_t value = 0;
    for (size_t i = 0; i < field.size() && i < 4; ++i) value = value << 8 | static_cast<unsigned char>(field[i]);
    return limit == 0 ? 0 : value % limit;
}

// A failed property: reported and ended at once, so libFuzzer keeps the input.
#define FUZZ_CHECK(condition)                                                   \
    do {                                                                        \
        if (!(condition)) {                                                     \
            std::fprintf(stderr, "check failed: %s (%s:%d)\n", #condition, __FILE__, __LINE__); \
            std::abort();                                                       \
        }                                                                       \
    } while (0)

}  // namespace fuzz
