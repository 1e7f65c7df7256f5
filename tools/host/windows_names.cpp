#include "windows_names.h"

#include <clocale>
#include <cstring>
#include <cwctype>
#include <map>

namespace {

std::string AsciiUpper(std::string text) {
    for (char& c : text)
        if (c >= 'a' && c <= 'z') c = char(c - 'a' + 'A');
    return text;
}

// The device names Windows keeps in every folder. A name is one of them when its part before the
// first dot, trailing spaces dropped, is: "con.txt" and "CON .log" open the console.
bool IsReservedDeviceName(const std::string& name) {
    std::string base = name.substr(0, name.find('.'));
    while (!base.empty() && base.back() == ' ') base.pop_back();
    base = AsciiUpper(base);
    if (base == "CON" || base == "PRN" || base == "AUX" || base == "NUL") return true;
    return base.size() == 4 && (base.compare(0, 3, "COM") == 0 || base.compare(0, 3, "LPT") == 0) && base[3] >= '1' &&
           base[3] <= '9';
}

// Decodes UTF-8 (already checked by the conversion to code page 936) and upper-cases each
// character by Unicode's simple mapping, the one Windows' file system compares names by.
std::wstring CaseFolded(const std::string& utf8) {
    static const bool localeSet = std::setlocale(LC_CTYPE, "C.UTF-8") != nullptr;
    (void)localeSet;
    std::wstring out;
    for (size_t i = 0; i < utf8.size();) {
        const auto lead = static_cast<unsigned char>(utf8[i]);
        const size_t length = lead < 0x80 ? 1 : lead < 0xE0 ? 2 : lead < 0xF0 ? 3 : 4;
        uint32_t c = length == 1 ? lead : length == 2 ? lead & 0x1F : length == 3 ? lead & 0x0F : lead & 0x07;
        for (size_t k = 1; k < length && i + k < utf8.size(); ++k) c = (c << 6) | (utf8[i + k] & 0x3F);
        out += wchar_t(std::towupper(wint_t(c)));
        i += length;
    }
    return out;
}

}  // namespace

std::string WindowsNameProblem(const std::string& name) {
    if (IsReservedDeviceName(name)) return "a name Windows reserves for a device";
    if (!name.empty() && (name.back() == '.' || name.back() == ' '))
        return "a name ending in a dot or a space, which Windows drops";
    for (unsigned char c : name) {
        if (c < 0x20) return "a control character, which Windows forbids in names";
        if (std::strchr("<>:\"/\\|?*", c)) return std::string("the character ") + char(c) + ", which Windows forbids in names";
    }
    return "";
}

bool FindCaseCollision(const std::vector<std::string>& paths, std::string& first, std::string& second) {
    // Every file and every folder on the way to one, by its case-folded form.
    std::map<std::wstring, std::string> seen;
    for (const std::string& path : paths) {
        for (size_t end = path.find('/'); ; end = path.find('/', end + 1)) {
            const std::string prefix = path.substr(0, end);
            const auto found = seen.emplace(CaseFolded(prefix), prefix).first;
            if (found->second != prefix) {
                first = found->second;
                second = prefix;
                return true;
            }
            if (end == std::string::npos) break;
        }
    }
    return false;
}
