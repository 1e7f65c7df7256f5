/*
 * Makes a relative directory absolute and puts it through the directory checks both before and
 * after. The in-place variant widens its text and joins the same path, so there is one resolution
 * step to maintain.
 */
#include "app/resolved_install_dir.h"

#include <windows.h>

#include "base/code_page.h"
#include "engine/install_dir_forms.h"
#include "engine/path_table.h"

DirVerdict AcceptResolvedDirectoryArgument(const wchar_t* dir, char* out, size_t outSize, int longestEntry) {
    char given[kPathRecordSize];
    const DirVerdict verdict = AcceptDirectoryArgument(dir, given, sizeof given, longestEntry);
    if (verdict != DirVerdict::Accepted) return verdict;
    if (IsFullyQualified(given)) return CopyBounded(out, outSize, given) ? DirVerdict::Accepted : DirVerdict::TooLong;
    // Resolved as the job would see it: blanked and trimmed.
    TrimTrailingSpaces(given);
    wchar_t relative[kPathRecordSize];
    if (!NarrowToWide(given, relative, kPathRecordSize)) return DirVerdict::TooLong;
    wchar_t full[kPathRecordSize];
    const DWORD units = GetFullPathNameW(relative, kPathRecordSize, full, nullptr);
    // On a short buffer GetFullPathNameW returns the size needed, not an error, so a large count
    // means full was not filled.
    if (units == 0 || units >= kPathRecordSize) return DirVerdict::TooLong;
    // Resolving can change the verdict: "..\.." may become a drive root, and a short name grows by
    // the current directory.
    return AcceptDirectoryArgument(full, out, outSize, longestEntry);
}

DirVerdict CheckResolvedInstallDir(char* dir, size_t dirSize, int longestEntry) {
    const DirVerdict verdict = CheckNarrowInstallDir(dir, longestEntry);
    if (verdict != DirVerdict::Accepted || IsFullyQualified(dir)) return verdict;
    wchar_t wide[kPathRecordSize];
    if (!NarrowToWide(dir, wide, kPathRecordSize)) return DirVerdict::TooLong;
    return AcceptResolvedDirectoryArgument(wide, dir, dirSize, longestEntry);
}
