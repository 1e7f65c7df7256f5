// The job's directory forms on a buffer of the size the job uses (first byte picks a smaller
// one now and then): trimming, job form, final form, trail-byte test and '?' blanking.
#include <cstring>
#include <vector>

#include "engine/install_dir_forms.h"
#include "fuzz/support/fuzz_fields.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size == 0) return 0;
    const size_t dirSize = data[0] < 0x10 ? 1 + data[0] * 17 : 260;
    std::vector<char> dir(dirSize, '\0');
    std::vector<char> backslash(dirSize, '\0');
    const size_t length = std::min(size - 1, dirSize - 1);
    std::memcpy(dir.data(), data + 1, length);
    dir[length] = '\0';

    TrimTrailingSpaces(dir.data());
    const size_t trimmed = std::strlen(dir.data());
    FUZZ_CHECK(trimmed <= 1 || dir[trimmed - 1] != ' ');

    const bool fits = ToJobForm(dir.data(), backslash.data(), dirSize);
    const size_t jobLength = std::strlen(dir.data());
    FUZZ_CHECK(jobLength < dirSize);
    FUZZ_CHECK(std::strlen(backslash.data()) <= jobLength);
    if (fits) FUZZ_CHECK(jobLength > 0 && dir[jobLength - 1] == '/');
    for (size_t i = 0; i < jobLength; ++i) {
        // A '\' byte that stays in the job form is the second byte of a double-byte character.
        if (dir[i] == '\\') FUZZ_CHECK(IsTrailByteAt(dir.data(), i));
        if (backslash[i] == '/') FUZZ_CHECK(IsTrailByteAt(backslash.data(), i));
    }

    ToFinalForm(dir.data());
    const size_t finalLength = std::strlen(dir.data());
    FUZZ_CHECK(finalLength <= jobLength && finalLength + 1 >= jobLength);
    for (size_t i = 0; i < finalLength; ++i) FUZZ_CHECK(dir[i] != '/');

    BlankQuestionMarks(dir.data());
    FUZZ_CHECK(std::strchr(dir.data(), '?') == nullptr);
    FUZZ_CHECK(std::strlen(dir.data()) == finalLength);
    return 0;
}
