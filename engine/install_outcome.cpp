#include "engine/install_outcome.h"

#include <cstring>

#include "base/bounded_copy.h"
#include "engine/decimal_text.h"
#include "engine/install_log.h"
#include "engine/path_table.h"

namespace {

InstallOutcome gOutcome;
// One flag per manifest entry, made with the first record: a file the extraction could not write
// is found wanting again when it is about to run, and still counts once.
bool* gCounted = nullptr;

// The manifest entry whose record payloadPath is, or -1 for any other text.
int32_t ManifestIndexOf(const char* payloadPath) {
    if (PayloadManifest.count <= 0) return -1;
    const uintptr_t first = reinterpret_cast<uintptr_t>(PayloadManifest.entries);
    const uintptr_t at = reinterpret_cast<uintptr_t>(payloadPath);
    if (at < first || (at - first) % kPathRecordSize != 0) return -1;
    const uintptr_t index = (at - first) / kPathRecordSize;
    return index < uintptr_t(PayloadManifest.count) ? int32_t(index) : -1;
}

bool CountedBefore(const char* payloadPath) {
    const int32_t index = ManifestIndexOf(payloadPath);
    if (index < 0) return false;
    if (!gCounted)
        gCounted = static_cast<bool*>(HeapAlloc(GetProcessHeap(), HEAP_ZERO_MEMORY, size_t(PayloadManifest.count)));
    if (!gCounted) return false;
    const bool before = gCounted[index];
    gCounted[index] = true;
    return before;
}

// A composed line that fit, with '\\' separators; an empty text when it did not fit. A '/' byte
// is never the second byte of a double-byte character in code page 936.
bool WithBackslashes(bool fits, char* out) {
    if (!fits) {
        out[0] = '\0';
        return false;
    }
    for (char* c = out; *c != '\0'; ++c)
        if (*c == '/') *c = '\\';
    return true;
}

}  // namespace

void RecordFileNotWritten(const char* payloadPath, DWORD error) {
    if (CountedBefore(payloadPath)) return;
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
    return gOutcome.filesNotWritten == 0 && gOutcome.stop == InstallStop::None;
}

void ResetInstallOutcome() {
    gOutcome = InstallOutcome();
    if (gCounted) HeapFree(GetProcessHeap(), 0, gCounted);
    gCounted = nullptr;
}

bool DescribeFilesNotWritten(const InstallOutcome& outcome, char* out, size_t outSize) {
    if (outSize == 0) return false;
    out[0] = '\0';
    const bool fits = AppendDecimal(out, outSize, outcome.filesNotWritten) &&
                      AppendBounded(out, outSize, " files not written, first: ") &&
                      AppendBounded(out, outSize, outcome.firstPath) && AppendBounded(out, outSize, " (error ") &&
                      AppendDecimal(out, outSize, outcome.firstError) && AppendBounded(out, outSize, ")");
    return WithBackslashes(fits, out);
}

void RecordInstallStop(InstallStop stop, const char* what, DWORD error) {
    if (gOutcome.stop != InstallStop::None || stop == InstallStop::None) return;
    gOutcome.stop = stop;
    const size_t length = strnlen(what, sizeof(gOutcome.stopWhat) - 1);
    std::memcpy(gOutcome.stopWhat, what, length);
    gOutcome.stopWhat[length] = '\0';
    gOutcome.stopError = error;
}

void RecordInstallUndone() { gOutcome.undone = true; }

void RecordRestartNeeded() { gOutcome.restartNeeded = true; }

namespace {

// What a stop says before its path or step and what it asks of the user after it.
struct StopWords {
    const char* before;
    const char* after;
};

StopWords WordsOf(InstallStop stop) {
    switch (stop) {
        case InstallStop::InTheWay: return {"another program's file is in the way: ", ""};
        case InstallStop::CannotReplace: return {"", " cannot be replaced, close the product and retry"};
        case InstallStop::Registration: return {"registration failed: ", ""};
        case InstallStop::UninstallData: return {"uninstall data not written: ", ""};
        case InstallStop::WorkFolder: return {"work folder not made: ", ""};
        case InstallStop::None: break;
    }
    return {"", ""};
}

bool DescribeStop(const InstallOutcome& outcome, char* out, size_t outSize) {
    const StopWords words = WordsOf(outcome.stop);
    return AppendBounded(out, outSize, words.before) && AppendBounded(out, outSize, outcome.stopWhat) &&
           AppendBounded(out, outSize, words.after) && AppendBounded(out, outSize, " (error ") &&
           AppendDecimal(out, outSize, outcome.stopError) && AppendBounded(out, outSize, ")");
}

}  // namespace

bool DescribeIncompleteInstall(const InstallOutcome& outcome, char* out, size_t outSize) {
    if (outSize == 0) return false;
    out[0] = '\0';
    if (outcome.filesNotWritten == 0 && outcome.stop == InstallStop::None) return false;
    bool fits = outcome.filesNotWritten != 0 ? DescribeFilesNotWritten(outcome, out, outSize)
                                             : DescribeStop(outcome, out, outSize);
    fits = fits && AppendBounded(out, outSize, outcome.undone ? ", install undone" : ", nothing was changed");
    return WithBackslashes(fits, out);
}

void LogIncompleteInstall(bool startLog) {
    char line[kLogLineSize];
    if (!DescribeIncompleteInstall(gOutcome, line, sizeof line)) return;
    InstallLog log(startLog ? InstallLog::Mode::Truncate : InstallLog::Mode::Append);
    log.WriteLine(line);
}
