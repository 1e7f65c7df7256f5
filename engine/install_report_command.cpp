#include "engine/install_report_command.h"

#include <cstring>

#include "engine/code_page.h"

bool ReportCommandText(const char* jobFormDir, const char* entry, char* out, size_t outSize) {
    const char* space = std::strchr(entry, ' ');
    const size_t programLength = space ? size_t(space - entry) : std::strlen(entry);
    const size_t dirLength = std::strlen(jobFormDir);
    const size_t restLength = std::strlen(entry + programLength);  // the space and the arguments after it
    if (dirLength + programLength + restLength + 2 >= outSize) {
        if (outSize > 0) out[0] = '\0';
        return false;
    }
    char* end = out;
    *end++ = '"';
    std::memcpy(end, jobFormDir, dirLength);
    end += dirLength;
    std::memcpy(end, entry, programLength);
    end += programLength;
    *end++ = '"';
    std::memcpy(end, entry + programLength, restLength + 1);
    return true;
}

bool ComposeReportCommand(const char* jobFormDir, const char* entry, wchar_t* out, size_t outUnits) {
    char text[kReportTextSize];
    if (!ReportCommandText(jobFormDir, entry, text, sizeof text)) {
        if (outUnits > 0) out[0] = L'\0';
        return false;
    }
    return NarrowToWide(text, out, outUnits);
}
