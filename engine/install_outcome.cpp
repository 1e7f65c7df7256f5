#include "engine/install_outcome.h"

#include <cstring>

#include "base/bounded_copy.h"
#include "engine/decimal_text.h"
#include "engine/install_log.h"
#include "engine/path_table.h"
#include "engine/tree_removal.h"

namespace {

InstallOutcome gOutcome;
char gStaleFolderLeft[kPathRecordSize] = "";
uint32_t gFoldersTooDeep = 0;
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
    return gOutcome.filesNotWritten == 0;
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
    if (!fits) {
        out[0] = '\0';
        return false;
    }
    // A '/' byte is never the second byte of a double-byte character in code page 936.
    for (char* c = out; *c != '\0'; ++c)
        if (*c == '/') *c = '\\';
    return true;
}

void RecordStaleFolderLeft(const char* staleEntry, uint32_t foldersTooDeep) {
    if (gFoldersTooDeep != 0) return;
    gFoldersTooDeep = foldersTooDeep;
    const size_t length = strnlen(staleEntry, sizeof gStaleFolderLeft - 1);
    std::memcpy(gStaleFolderLeft, staleEntry, length);
    gStaleFolderLeft[length] = '\0';
}

namespace {

bool DescribeStaleFolderLeft(char* out, size_t outSize) {
    out[0] = '\0';
    const bool fits = AppendBounded(out, outSize, "stale folder left: ") &&
                      AppendBounded(out, outSize, gStaleFolderLeft) && AppendBounded(out, outSize, " (") &&
                      AppendDecimal(out, outSize, gFoldersTooDeep) &&
                      AppendBounded(out, outSize, " folders deeper than ") &&
                      AppendDecimal(out, outSize, int64_t(kMaxTreeDepth)) && AppendBounded(out, outSize, " levels)");
    for (char* c = out; fits && *c != '\0'; ++c)
        if (*c == '/') *c = '\\';
    return fits;
}

}  // namespace

void LogFilesNotWritten() {
    char line[kLogLineSize];
    if (!InstallIsComplete() && DescribeFilesNotWritten(gOutcome, line, sizeof line)) {
        InstallLog log(InstallLog::Mode::Append);
        log.WriteLine(line);
    }
    if (gFoldersTooDeep != 0 && DescribeStaleFolderLeft(line, sizeof line)) {
        InstallLog log(InstallLog::Mode::Append);
        log.WriteLine(line);
    }
}
