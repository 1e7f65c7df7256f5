#include "engine/install_outcome.h"

#include <cstring>

#include "base/bounded_copy.h"
#include "engine/decimal_text.h"
#include "engine/install_log.h"

namespace {

InstallOutcome gOutcome;

}  // namespace

void RecordFileNotWritten(const char* payloadPath, DWORD error) {
    if (gOutcome.filesNotWritten++ != 0) return;
    // A path longer than the record is cut, never written past its end.
    const size_t length = strnlen(payloadPath, sizeof(gOutcome.firstPath) - 1);
    std::memcpy(gOutcome.firstPath, payloadPath, length);
    gOutcome.firstPath[length] = '\0';
    gOutcome.firstError = error;
}

const InstallOutcome& CurrentInstallOutcome() {
    return gOutcome;
}

bool InstallIsComplete() {
    return gOutcome.filesNotWritten == 0;
}

void ResetInstallOutcome() {
    gOutcome = InstallOutcome();
}

bool DescribeFilesNotWritten(const InstallOutcome& outcome, char* out, size_t outSize) {
    if (outSize == 0) return false;
    out[0] = '\0';
    const bool fits = AppendDecimal(out, outSize, outcome.filesNotWritten) &&
                      AppendBounded(out, outSize, " files not written, first: ") &&
                      AppendBounded(out, outSize, outcome.firstPath) && AppendBounded(out, outSize, " (error ") &&
                      AppendDecimal(out, outSize, outcome.firstError) && AppendBounded(out, outSize, ")");
    if (!fits) {
        out[0] = '\0';
        return false;
    }
    // A '/' byte is never the second byte of a double-byte character in code page 936.
    for (char* c = out; *c != '\0'; ++c)
        if (*c == '/') *c = '\\';
    return true;
}

void LogFilesNotWritten() {
    if (InstallIsComplete()) return;
    char line[kLogLineSize];
    if (!DescribeFilesNotWritten(gOutcome, line, sizeof line)) return;
    InstallLog log(InstallLog::Mode::Append);
    log.WriteLine(line);
}
