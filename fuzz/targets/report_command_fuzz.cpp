// The install report's command line: the job-form directory (field 0), the report-list entry
// (field 1) and the size of the wide buffer (field 2).
#include <cstring>
#include <cwchar>
#include <vector>

#include "engine/install_report_command.h"
#include "fuzz/support/fuzz_fields.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::vector<std::string> fields = fuzz::SplitFields(data, size, 3);
    const std::string& dir = fuzz::Field(fields, 0);
    const std::string& entry = fuzz::Field(fields, 1);
    const size_t outUnits = 1 + fuzz::SmallNumber(fuzz::Field(fields, 2), 600);

    // Exactly the buffer's size, so the sanitizer sees any write past it.
    std::vector<char> text(kReportTextSize, '#');
    const bool textFits = ReportCommandText(dir.c_str(), entry.c_str(), text.data(), text.size());
    FUZZ_CHECK(textFits == (dir.size() + entry.size() + 2 < kReportTextSize));
    if (textFits) {
        const std::string composed(text.data());
        const size_t space = entry.find(' ');
        const std::string program = entry.substr(0, space);
        FUZZ_CHECK(composed.compare(0, dir.size() + program.size() + 2, "\"" + dir + program + "\"") == 0);
        FUZZ_CHECK(composed.size() == dir.size() + entry.size() + 2);
    } else {
        FUZZ_CHECK(text[0] == '\0');
    }

    std::vector<wchar_t> out(outUnits, L'x');
    if (ComposeReportCommand(dir.c_str(), entry.c_str(), out.data(), outUnits)) {
        FUZZ_CHECK(textFits);
        FUZZ_CHECK(wcsnlen(out.data(), outUnits) < outUnits);
    } else {
        FUZZ_CHECK(out[0] == L'\0');
    }
    return 0;
}
