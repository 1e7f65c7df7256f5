#include "engine/install_outcome.h"

#include <cstring>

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
