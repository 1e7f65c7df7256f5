#include "edition_source.h"

#include <cstdio>

#include "edition_rules.h"

namespace {

// Printable ASCII stands as itself; a quote, a backslash and a question mark (never part of a
// trigraph then) are escaped; everything else is an octal escape, which never swallows the
// character after it as a hexadecimal one would.
void AppendAscii(std::string& out, unsigned c) {
    if (c == '"' || c == '\\' || c == '?') {
        out += '\\';
        out += char(c);
    } else if (c >= 0x20 && c < 0x7F) {
        out += char(c);
    } else {
        char octal[8];
        std::snprintf(octal, sizeof octal, "\\%03o", c);
        out += octal;
    }
}

// The code points of a UTF-8 text (already checked to be well-formed).
std::u32string CodePoints(const std::string& utf8) {
    std::u32string out;
    for (size_t i = 0; i < utf8.size();) {
        const auto c = static_cast<unsigned char>(utf8[i]);
        const size_t length = c < 0x80 ? 1 : (c >> 5) == 0x6 ? 2 : (c >> 4) == 0xE ? 3 : 4;
        char32_t point = length == 1 ? c : c & (0x7F >> length);
        for (size_t k = 1; k < length && i + k < utf8.size(); ++k) point = (point << 6) | (utf8[i + k] & 0x3F);
        out += point;
        i += length;
    }
    return out;
}

}  // namespace

std::string NarrowLiteral(const std::string& utf8) {
    std::string narrow;
    ToCodePage936(utf8, narrow);
    std::string out = "\"";
    for (unsigned char c : narrow) AppendAscii(out, c);
    return out + "\"";
}

std::string WideLiteral(const std::string& utf8) {
    std::string out = "L\"";
    for (char32_t point : CodePoints(utf8)) {
        if (point < 0x80) {
            AppendAscii(out, unsigned(point));
            continue;
        }
        char escape[16];
        if (point < 0x10000) std::snprintf(escape, sizeof escape, "\\u%04X", unsigned(point));
        else std::snprintf(escape, sizeof escape, "\\U%08X", unsigned(point));
        out += escape;
    }
    return out + "\"";
}
