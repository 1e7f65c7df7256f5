// Default-directory expansion into a buffer of every size from 1 to 300 bytes. Fields: the
// template, the variable's value, the current directory and the buffer size.
#include <cstring>
#include <vector>

#include "app/default_install_dir_rules.h"
#include "fuzz/support/fuzz_fields.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::vector<std::string> fields = fuzz::SplitFields(data, size, 4);
    const std::string& pattern = fuzz::Field(fields, 0);
    const std::string& value = fuzz::Field(fields, 1);
    const std::string& currentDir = fuzz::Field(fields, 2);
    const size_t dirSize = 1 + fuzz::SmallNumber(fuzz::Field(fields, 3), 300);

    // Exactly dirSize bytes, so any access past the buffer is caught; the template may fill it
    // without a terminator.
    std::vector<char> dir(dirSize, '\0');
    std::memcpy(dir.data(), pattern.data(), std::min(pattern.size(), dirSize));
    const std::vector<char> before = dir;
    std::string askedFor;
    const VariableLookup lookup = [&](const std::string& name) {
        askedFor = name;
        return value;
    };
    if (!ExpandInstallDirTemplate(dir.data(), dirSize, lookup, currentDir)) {
        FUZZ_CHECK(dir == before);
        return 0;
    }
    const size_t length = strnlen(dir.data(), dirSize);
    FUZZ_CHECK(length < dirSize);
    const std::string result(dir.data(), length);
    const bool hasDrive = result.size() >= 2 && result[1] == ':';
    const bool underCurrent = result.compare(0, currentDir.size(), currentDir) == 0;
    FUZZ_CHECK(hasDrive || underCurrent);
    if (!pattern.empty() && pattern[0] == '{' && value.empty())
        FUZZ_CHECK(result == kFallbackInstallDir || underCurrent);
    return 0;
}
