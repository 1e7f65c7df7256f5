// Default-directory expansion into a buffer of every size from 1 to 300 bytes, checked against a
// plain string model of the rule. Fields: the template, the variable's value, the current
// directory, the buffer size and how much more than the buffer the caller's own buffers hold.
#include <algorithm>
#include <cstring>
#include <string>
#include <vector>

#include "app/default_install_dir_rules.h"
#include "fuzz/support/fuzz_fields.h"

namespace {

// The rule written the obvious way, on strings of any length; "" when the result does not fit.
std::string Model(const std::string& pattern, const std::string& value, const std::string& currentDir,
                  size_t dirSize, std::string& askedFor) {
    std::string text = pattern;
    std::replace(text.begin(), text.end(), '/', '\\');
    if (!text.empty() && text[0] == '{') {
        const size_t close = text.find('}');
        askedFor = text.substr(1, close == std::string::npos ? std::string::npos : close - 1);
        const size_t restStart = close == std::string::npos ? text.size() : std::min(close + 2, text.size());
        const std::string rest = text.substr(restStart);
        if (value.empty()) {
            text = kFallbackInstallDir;
        } else {
            text = value;
            if (text.back() != '\\') text += '\\';
            text += rest;
        }
    }
    if (text.size() < 2 || text[1] != ':') {
        std::string prefix = currentDir;
        if (prefix.empty() || prefix.back() != '\\') prefix += '\\';
        text = prefix + text;
    }
    return text.size() < dirSize ? text : std::string();
}

// A caller's buffer of `holds` bytes: a text that does not fit with its terminator is too long.
ExpansionText Held(const std::string& text, size_t holds) {
    if (text.size() >= holds) return {"", 0, true};
    return {text.data(), text.size(), false};
}

struct Lookup {
    const std::string* value;
    size_t holds;
    std::string askedFor;
    int calls;
};

ExpansionText Read(void* context, const char* name) {
    Lookup& lookup = *static_cast<Lookup*>(context);
    lookup.askedFor = name;
    ++lookup.calls;
    return Held(*lookup.value, lookup.holds);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::vector<std::string> fields = fuzz::SplitFields(data, size, 5);
    const std::string& pattern = fuzz::Field(fields, 0);
    const std::string& value = fuzz::Field(fields, 1);
    const std::string& currentDir = fuzz::Field(fields, 2);
    const size_t dirSize = 1 + fuzz::SmallNumber(fuzz::Field(fields, 3), 300);
    // The program's buffers hold at least as much as the directory buffer.
    const size_t holds = dirSize + fuzz::SmallNumber(fuzz::Field(fields, 4), 300);

    // Exactly dirSize bytes, so any access past the buffer is caught; the template may fill it
    // without a terminator.
    std::vector<char> dir(dirSize, '\0');
    std::memcpy(dir.data(), pattern.data(), std::min(pattern.size(), dirSize));
    const std::vector<char> before = dir;
    Lookup lookup = {&value, holds, std::string(), 0};
    const VariableLookup variable = {&Read, &lookup};
    const bool fits = ExpandInstallDirTemplate(dir.data(), dirSize, variable, Held(currentDir, holds));

    std::string askedFor;
    const std::string expected =
        Model(std::string(before.data(), strnlen(before.data(), dirSize)), value, currentDir, dirSize, askedFor);
    FUZZ_CHECK(fits == !expected.empty());
    FUZZ_CHECK(lookup.calls == (!pattern.empty() && pattern[0] == '{' ? 1 : 0));
    FUZZ_CHECK(lookup.askedFor == askedFor);
    if (!fits) {
        FUZZ_CHECK(dir == before);
        return 0;
    }
    const size_t length = strnlen(dir.data(), dirSize);
    FUZZ_CHECK(length < dirSize);
    const std::string result(dir.data(), length);
    FUZZ_CHECK(result == expected);
    const bool hasDrive = result.size() >= 2 && result[1] == ':';
    const bool underCurrent = result.compare(0, currentDir.size(), currentDir) == 0;
    FUZZ_CHECK(hasDrive || underCurrent);
    if (!pattern.empty() && pattern[0] == '{' && value.empty())
        FUZZ_CHECK(result == kFallbackInstallDir || underCurrent);
    return 0;
}
