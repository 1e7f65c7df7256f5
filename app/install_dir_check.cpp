/*
 * Decides whether an install directory may be used, giving the first reason found against it. A
 * wide argument is screened for characters, narrowed, then put through the same narrow check that
 * the default directory gets directly, so both obey one set of limits. That check works on a
 * scratch copy in job form; the caller receives the narrowed text itself, not the trimmed copy.
 */
#include "app/install_dir_check.h"

#include <cstring>
#include <cwchar>

#include "base/code_page.h"
#include "engine/install_dir_forms.h"
#include "engine/path_table.h"

bool HasForbiddenPathCharacter(const wchar_t* dir) {
    for (const wchar_t* p = dir; *p != L'\0'; ++p)
        if (*p < 0x20 || wcschr(L"\"<>|*", *p)) return true;
    return false;
}

DirVerdict CheckNarrowInstallDir(const char* dir, int longestEntry) {
    char jobForm[kPathRecordSize];
    char backslashForm[kPathRecordSize];
    if (!CopyBounded(jobForm, sizeof jobForm, dir)) return DirVerdict::TooLong;
    TrimTrailingSpaces(jobForm);
    if (jobForm[0] == '\0' || std::strcmp(jobForm, " ") == 0) return DirVerdict::Empty;
    if (!ToJobForm(jobForm, backslashForm, sizeof jobForm)) return DirVerdict::NoRoomForPayload;
    if (NamesARoot(jobForm)) return DirVerdict::Root;
    // Equality is refused too: the terminator needs the record's last byte.
    if (std::strlen(jobForm) + size_t(longestEntry) >= kPathRecordSize) return DirVerdict::NoRoomForPayload;
    return DirVerdict::Accepted;
}

DirVerdict AcceptDirectoryArgument(const wchar_t* dir, char* out, size_t outSize, int longestEntry) {
    if (dir[0] == L'\0') return DirVerdict::Empty;
    if (HasForbiddenPathCharacter(dir)) return DirVerdict::ForbiddenCharacter;
    char narrow[kPathRecordSize];
    if (!WideToNarrow(dir, narrow, sizeof narrow)) return DirVerdict::TooLong;
    // After narrowing, a typed '?' and one standing for a character the code page lacks look the
    // same, so both are blanked alike.
    BlankQuestionMarks(narrow);
    const DirVerdict verdict = CheckNarrowInstallDir(narrow, longestEntry);
    if (verdict != DirVerdict::Accepted) return verdict;
    return CopyBounded(out, outSize, narrow) ? DirVerdict::Accepted : DirVerdict::TooLong;
}

const wchar_t* DescribeVerdict(DirVerdict verdict) {
    switch (verdict) {
        case DirVerdict::Accepted: return L"accepted";
        case DirVerdict::Empty: return L"the install directory is empty";
        case DirVerdict::Root: return L"the install directory is the root of a drive or share";
        case DirVerdict::TooLong: return L"the install directory is longer than 259 bytes";
        case DirVerdict::NoRoomForPayload:
            return L"the install directory leaves no room for the longest payload path";
        case DirVerdict::ForbiddenCharacter:
            return L"the install directory holds a character that cannot stand in a path";
    }
    // Reached only by a value outside the enumeration.
    return L"refused";
}
