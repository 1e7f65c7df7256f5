/*
 * Quotes a report entry as narrow text, then widens it, so the narrow size limit applies before
 * the conversion.
 */
#include "engine/install_report_command.h"

#include "base/code_page.h"
#include "engine/quoted_command.h"

bool ReportCommandText(const char* jobFormDir, const char* entry, char* out, size_t outSize) {
    // The job form ends with its separator already.
    return QuoteProgramCommand(out, outSize, jobFormDir, "", entry);
}

bool ComposeReportCommand(const char* jobFormDir, const char* entry, wchar_t* out, size_t outUnits) {
    char text[kReportTextSize];
    if (!ReportCommandText(jobFormDir, entry, text, sizeof text)) {
        // With zero units there is no room even for the terminator.
        if (outUnits > 0) out[0] = L'\0';
        return false;
    }
    return NarrowToWide(text, out, outUnits);
}
