// Code page 936 conversions for the native fuzz build, with the contract of base/code_page.h:
// a table built once from iconv stands in for the system's conversion. Every wchar_t holds one
// UTF-16 unit, as on Windows; surrogates and unmappable units become '?'.
#include <iconv.h>

#include <array>
#include <cstdint>
#include <cstring>
#include <vector>

#include "base/code_page.h"

namespace {

// Zero marks a missing mapping in both directions, which is why unit 0 itself is never entered.
struct Tables {
    std::array<uint16_t, 0x10000> narrowOf{};  // 0: unmappable; else one byte or lead<<8|trail
    std::vector<uint16_t> wideOf = std::vector<uint16_t>(0x10000, 0);  // by lead<<8|trail
};

const Tables& CodePageTables() {
    static const Tables tables = [] {
        Tables t;
        iconv_t cd = iconv_open("CP936", "UTF-32LE");
        for (uint32_t unit = 1; unit < 0x10000; ++unit) {
            if (unit >= 0xD800 && unit <= 0xDFFF) continue;
            char in[4];
            std::memcpy(in, &unit, 4);
            char out[8];
            char* inPtr = in;
            char* outPtr = out;
            size_t inLeft = 4, outLeft = sizeof out;
            // Returns the converter to its initial state, so a unit that failed cannot affect the
            // next one.
            iconv(cd, nullptr, nullptr, nullptr, nullptr);
            if (iconv(cd, &inPtr, &inLeft, &outPtr, &outLeft) == size_t(-1)) continue;
            const size_t bytes = sizeof out - outLeft;
            if (bytes == 1) {
                t.narrowOf[unit] = static_cast<unsigned char>(out[0]);
            } else if (bytes == 2) {
                // U+4E00 converts to the bytes D2 BB and is stored as 0xD2BB, which indexes wideOf
                // on the way back.
                const uint16_t pair = uint16_t(static_cast<unsigned char>(out[0]) << 8 | static_cast<unsigned char>(out[1]));
                t.narrowOf[unit] = pair;
                // Units are visited in ascending order, so the lowest one keeps a pair that
                // several share.
                if (t.wideOf[pair] == 0) t.wideOf[pair] = uint16_t(unit);
            }
        }
        iconv_close(cd);
        return t;
    }();
    return tables;
}

bool IsLead(unsigned char b) { return b >= 0x81 && b <= 0xFE; }

}  // namespace

bool WideToNarrow(const wchar_t* text, char* out, size_t outSize) {
    if (outSize == 0) return false;
    out[0] = '\0';
    const Tables& t = CodePageTables();
    std::vector<char> narrow;
    for (const wchar_t* p = text; *p != L'\0'; ++p) {
        const uint32_t unit = uint32_t(*p);
        // wchar_t may be wider than 16 bits here, so larger values must not index the table.
        const uint16_t mapped = unit < 0x10000 ? t.narrowOf[unit] : 0;
        if (mapped == 0) {
            narrow.push_back('?');
        } else if (mapped > 0xFF) {
            narrow.push_back(char(mapped >> 8));
            narrow.push_back(char(mapped & 0xFF));
        } else {
            narrow.push_back(char(mapped));
        }
    }
    // Text that does not fit is refused whole, never cut: two double-byte characters need five
    // bytes with the terminator. The caller then finds the empty string set at the start.
    if (narrow.size() + 1 > outSize) return false;
    if (!narrow.empty()) std::memcpy(out, narrow.data(), narrow.size());
    out[narrow.size()] = '\0';
    return true;
}

bool NarrowToWide(const char* text, wchar_t* out, size_t outUnits) {
    if (outUnits == 0) return false;
    out[0] = L'\0';
    const Tables& t = CodePageTables();
    std::vector<wchar_t> wide;
    for (const unsigned char* p = reinterpret_cast<const unsigned char*>(text); *p != 0; ++p) {
        // A lead byte right before the terminator is not paired, so the loop cannot step past the
        // end of the text; it falls through to the last branch.
        if (IsLead(*p) && p[1] != 0) {
            // An unmapped pair uses up both bytes but gives a single '?'.
            const uint16_t unit = t.wideOf[uint16_t(p[0] << 8 | p[1])];
            wide.push_back(unit ? wchar_t(unit) : L'?');
            ++p;
        } else if (*p < 0x80) {
            wide.push_back(wchar_t(*p));
        } else {
            // Whether the euro sign has a single-byte form depends on the iconv table, so the
            // table is asked; any other lone high byte becomes '?'.
            wide.push_back(t.narrowOf[0x20AC] == *p ? wchar_t(0x20AC) : L'?');
        }
    }
    if (wide.size() + 1 > outUnits) return false;
    if (!wide.empty()) std::memcpy(out, wide.data(), wide.size() * sizeof(wchar_t));
    out[wide.size()] = L'\0';
    return true;
}
