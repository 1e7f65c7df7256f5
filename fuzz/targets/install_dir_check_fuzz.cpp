// The directory checks: the wide argument (field 0, as UTF-8), the narrow directory (field 1),
// the longest payload path (field 2) and the size of the caller's buffer (field 3).
#include <cstring>
#include <vector>

#include "engine/install_dir_check.h"
#include "engine/install_dir_forms.h"
#include "engine/path_table.h"
#include "fuzz/support/fuzz_fields.h"

namespace {

// Independent of the checker: the job's own steps on a copy, as the install job runs them.
size_t JobFormLength(const char* dir) {
    char copy[kPathRecordSize];
    char backslash[kPathRecordSize];
    std::strcpy(copy, dir);
    TrimTrailingSpaces(copy);
    ToJobForm(copy, backslash, sizeof copy);
    return std::strlen(copy);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::vector<std::string> fields = fuzz::SplitFields(data, size, 4);
    const std::wstring wide = fuzz::WideUnits(fuzz::Field(fields, 0));
    const std::string& narrow = fuzz::Field(fields, 1);
    const int longest = int(fuzz::SmallNumber(fuzz::Field(fields, 2), 260));
    const size_t outSize = 1 + fuzz::SmallNumber(fuzz::Field(fields, 3), 300);

    const DirVerdict narrowVerdict = CheckNarrowInstallDir(narrow.c_str(), longest);
    if (narrowVerdict == DirVerdict::Accepted) {
        FUZZ_CHECK(narrow.size() < kPathRecordSize);
        FUZZ_CHECK(JobFormLength(narrow.c_str()) + size_t(longest) < kPathRecordSize);
    }

    std::vector<char> out(outSize, 'x');
    const DirVerdict verdict = AcceptDirectoryArgument(wide.c_str(), out.data(), outSize, longest);
    FUZZ_CHECK(DescribeVerdict(verdict) != nullptr);
    if (HasForbiddenPathCharacter(wide.c_str())) FUZZ_CHECK(verdict != DirVerdict::Accepted);
    if (verdict == DirVerdict::Accepted) {
        FUZZ_CHECK(!wide.empty());
        const size_t length = strnlen(out.data(), outSize);
        FUZZ_CHECK(length < outSize);
        // A '?' only as the device prefix's mark.
        const char* mark = std::strchr(out.data(), '?');
        FUZZ_CHECK(mark == nullptr || (mark == out.data() + 2 && std::strchr(mark + 1, '?') == nullptr));
        FUZZ_CHECK(CheckNarrowInstallDir(out.data(), longest) == DirVerdict::Accepted);
    }
    return 0;
}
