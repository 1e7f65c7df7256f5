#include "engine/install_dir_judge.h"

#include <windows.h>

#include <cwchar>

#include "base/code_page.h"
#include "engine/held_install_folder.h"
#include "engine/install_dir_forms.h"
#include "engine/path_table.h"

namespace {

void TrimTrailingSpaces(wchar_t* dir) {
    size_t length = wcslen(dir);
    while (length > 1 && dir[length - 1] == L' ') dir[--length] = L'\0';
}

}  // namespace

DirVerdict JudgeDirectoryArgument(const wchar_t* dir, char* out, size_t outSize) {
    char given[kPathRecordSize];
    const DirVerdict verdict = AcceptDirectoryArgument(dir, given, sizeof given, kLongestPayloadPath);
    if (verdict != DirVerdict::Accepted) return verdict;
    wchar_t trimmed[kPathRecordSize];
    if (!CopyBounded(trimmed, kPathRecordSize, dir)) return DirVerdict::TooLong;
    TrimTrailingSpaces(trimmed);
    wchar_t full[kPathRecordSize];
    const DWORD units = GetFullPathNameW(trimmed, kPathRecordSize, full, nullptr);
    if (units == 0 || units >= kPathRecordSize) return DirVerdict::TooLong;
    return AcceptDirectoryArgument(full, out, outSize, kLongestPayloadPath);
}

DirVerdict JudgeInstallDir(char* dir, size_t dirSize) {
    const DirVerdict verdict = CheckNarrowInstallDir(dir, kLongestPayloadPath);
    if (verdict != DirVerdict::Accepted) return verdict;
    wchar_t wide[kPathRecordSize];
    if (!NarrowToWide(dir, wide, kPathRecordSize)) return DirVerdict::TooLong;
    return JudgeDirectoryArgument(wide, dir, dirSize);
}

DirVerdict JudgeAndHoldInstallDir(char* dir, size_t dirSize) {
    if (!IsFullyQualified(dir)) return DirVerdict::Root;
    const DirVerdict verdict = JudgeInstallDir(dir, dirSize);
    return verdict == DirVerdict::Accepted ? HoldInstallFolder(dir) : verdict;
}
