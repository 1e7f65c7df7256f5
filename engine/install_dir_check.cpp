#include "engine/install_dir_check.h"

#include <cstring>
#include <cwchar>

#include "base/code_page.h"
#include "engine/install_dir_forms.h"
#include "engine/path_table.h"

namespace {

// "\\?\" at the start: the one place a '?' means something in a path.
bool IsDevicePrefixMark(const wchar_t* dir, const wchar_t* at) {
    return at == dir + 2 && dir[0] == L'\\' && dir[1] == L'\\' && dir[3] == L'\\';
}

}  // namespace

bool HasForbiddenPathCharacter(const wchar_t* dir) {
    for (const wchar_t* p = dir; *p != L'\0'; ++p) {
        if (*p < 0x20 || wcschr(L"\"<>|*", *p)) return true;
        if (*p == L'?' && !IsDevicePrefixMark(dir, p)) return true;
    }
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
    if (HasDotName(jobForm)) return DirVerdict::DotName;
    if (std::strlen(jobForm) + size_t(longestEntry) >= kPathRecordSize) return DirVerdict::NoRoomForPayload;
    return DirVerdict::Accepted;
}

DirVerdict AcceptDirectoryArgument(const wchar_t* dir, char* out, size_t outSize, int longestEntry) {
    if (dir[0] == L'\0') return DirVerdict::Empty;
    if (HasForbiddenPathCharacter(dir)) return DirVerdict::ForbiddenCharacter;
    char narrow[kPathRecordSize];
    if (!WideToNarrow(dir, narrow, sizeof narrow)) return DirVerdict::TooLong;
    if (!WideToNarrowExact(dir, narrow, sizeof narrow)) return DirVerdict::LostCharacter;
    const DirVerdict verdict = CheckNarrowInstallDir(narrow, longestEntry);
    if (verdict != DirVerdict::Accepted) return verdict;
    return CopyBounded(out, outSize, narrow) ? DirVerdict::Accepted : DirVerdict::TooLong;
}

const wchar_t* DescribeVerdict(DirVerdict verdict) {
    switch (verdict) {
        case DirVerdict::Accepted:
            return L"accepted";
        case DirVerdict::Empty:
            return L"the install directory is empty";
        case DirVerdict::Root:
            return L"the install directory is the root of a drive or share";
        case DirVerdict::TooLong:
            return L"the install directory is longer than 259 bytes";
        case DirVerdict::NoRoomForPayload:
            return L"the install directory leaves no room for the longest payload path";
        case DirVerdict::ForbiddenCharacter:
            return L"the install directory holds a character that cannot stand in a path";
        case DirVerdict::DotName:
            return L"the install directory has a name ending in a dot, or . or .. after a device prefix";
        case DirVerdict::LostCharacter:
            return L"the install directory holds a character that code page 936 cannot hold";
        case DirVerdict::Link:
            return L"the install folder or a folder above it is a link to another place";
        case DirVerdict::CannotBeMade:
            return L"the install folder cannot be made or opened";
    }
    return L"refused";
}
