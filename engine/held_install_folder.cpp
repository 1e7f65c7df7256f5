#include "engine/held_install_folder.h"

#include <cwchar>

#include "base/code_page.h"
#include "base/handles.h"
#include "engine/handle_paths.h"
#include "engine/install_settings.h"

namespace {

// Held for the rest of the process, written by whichever thread checks the directory before the
// job starts and read by the job after.
ScopedHandle gHeldFolder;
wchar_t gHeldPath[kInstallDirSize] = L"";
bool gHeldFolderMade = false;

constexpr DWORD kHeldAccess = FILE_LIST_DIRECTORY | FILE_TRAVERSE | FILE_READ_ATTRIBUTES | SYNCHRONIZE;
// Others may read and write inside it, never rename or delete it.
constexpr DWORD kHeldSharing = FILE_SHARE_READ | FILE_SHARE_WRITE;
// Room for a final path ("\\?\UNC\..." and long forms of short names included).
constexpr size_t kFinalPathUnits = 1024;

bool IsSeparator(wchar_t c) {
    return c == L'\\' || c == L'/';
}

// Past the first `names` path names from `at` and the separator after each.
size_t SkipNames(const wchar_t* path, size_t at, int names) {
    for (int name = 0; name < names && path[at] != L'\0'; ++name) {
        while (path[at] != L'\0' && !IsSeparator(path[at])) ++at;
        if (IsSeparator(path[at])) ++at;
    }
    return at;
}

// Where the drive's or share's root ends: nothing before it can be made as a folder.
size_t RootLength(const wchar_t* path) {
    size_t at = 0;
    if (IsSeparator(path[0]) && IsSeparator(path[1]) && (path[2] == L'?' || path[2] == L'.') && IsSeparator(path[3]))
        at = 4;
    else if (IsSeparator(path[0]) && IsSeparator(path[1]))
        return SkipNames(path, 2, 2);
    if (_wcsnicmp(path + at, L"UNC", 3) == 0 && IsSeparator(path[at + 3])) return SkipNames(path, at + 4, 2);
    return SkipNames(path, at, 1);
}

void NormaliseSeparators(wchar_t* path) {
    size_t length = 0;
    for (; path[length] != L'\0'; ++length)
        if (path[length] == L'/') path[length] = L'\\';
    while (length > 1 && path[length - 1] == L'\\') path[--length] = L'\0';
}

// Where the root (a drive's, a share's) resolves to, without a trailing separator: a share's own
// place is the server's business, only what lies below it is checked.
bool RootFinalPath(const wchar_t* path, size_t rootLength, wchar_t* out) {
    wchar_t root[kFinalPathUnits];
    if (rootLength + 2 >= kFinalPathUnits) return false;
    wmemcpy(root, path, rootLength);
    if (rootLength == 0 || root[rootLength - 1] != L'\\') root[rootLength++] = L'\\';
    root[rootLength] = L'\0';
    const ScopedHandle opened(CreateFileW(root, FILE_READ_ATTRIBUTES,
                                          FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr,
                                          OPEN_EXISTING, FILE_FLAG_BACKUP_SEMANTICS, nullptr));
    if (!opened.IsValid() || !FinalPathOf(opened.Get(), out, kFinalPathUnits)) return false;
    size_t length = wcslen(out);
    while (length > 0 && out[length - 1] == L'\\') out[--length] = L'\0';
    return true;
}

// What the folder must resolve to: the root's own final path, then every name below it as the
// path has it (short names in their long form).
bool ExpectedFinalPath(const wchar_t* path, wchar_t* out) {
    wchar_t longPath[kFinalPathUnits];
    const DWORD units = GetLongPathNameW(path, longPath, kFinalPathUnits);
    if ((units == 0 || units >= kFinalPathUnits) && !CopyBounded(longPath, kFinalPathUnits, path)) return false;
    const size_t rootLength = RootLength(longPath);
    wchar_t rootFinal[kFinalPathUnits];
    return RootFinalPath(longPath, rootLength, rootFinal) &&
           JoinPath(out, kFinalPathUnits, {rootFinal, L"\\", longPath + rootLength});
}

bool ResolvesToItself(HANDLE folder, const wchar_t* path) {
    wchar_t final[kFinalPathUnits];
    wchar_t expected[kFinalPathUnits];
    return FinalPathOf(folder, final, kFinalPathUnits) && ExpectedFinalPath(path, expected) &&
           SamePath(final, expected);
}

bool IsFolderHandle(HANDLE handle) {
    FILE_ATTRIBUTE_TAG_INFO info = {};
    return GetFileInformationByHandleEx(handle, FileAttributeTagInfo, &info, sizeof info) &&
           (info.FileAttributes & FILE_ATTRIBUTE_DIRECTORY);
}

// The folder at path, opened as itself, checked: a folder that resolves to its own path.
DirVerdict OpenChecked(const wchar_t* path, ScopedHandle& folder) {
    folder.Reset(CreateFileW(path, kHeldAccess, kHeldSharing, nullptr, OPEN_EXISTING,
                             FILE_FLAG_BACKUP_SEMANTICS | FILE_FLAG_OPEN_REPARSE_POINT, nullptr));
    if (!folder.IsValid() || !IsFolderHandle(folder.Get())) return DirVerdict::CannotBeMade;
    // Wine opens a Unix link as its target even so: only the final path shows where it went.
    if (IsLink(folder.Get()) || !ResolvesToItself(folder.Get(), path)) return DirVerdict::Link;
    return DirVerdict::Accepted;
}

// Each folder from below the root down to the folder itself: one that is there is checked
// before anything is made below it, so nothing is made through a link; a missing one is made.
DirVerdict MakeFolders(wchar_t* path, bool& madeLast) {
    const size_t length = wcslen(path);
    for (size_t i = RootLength(path); i <= length; ++i) {
        if (path[i] != L'\\' && path[i] != L'\0') continue;
        const wchar_t kept = path[i];
        path[i] = L'\0';
        if (GetFileAttributesW(path) == INVALID_FILE_ATTRIBUTES)
            madeLast = CreateDirectoryW(path, nullptr) && kept == L'\0';
        ScopedHandle level;
        const DirVerdict verdict = OpenChecked(path, level);
        path[i] = kept;
        if (verdict != DirVerdict::Accepted) return verdict;
    }
    return DirVerdict::Accepted;
}

}  // namespace

DirVerdict HoldInstallFolder(const char* dir) {
    gHeldFolder.Close();
    gHeldPath[0] = L'\0';
    gHeldFolderMade = false;
    wchar_t path[kInstallDirSize];
    if (!NarrowToWide(dir, path, kInstallDirSize)) return DirVerdict::TooLong;
    NormaliseSeparators(path);
    bool madeLast = false;
    if (const DirVerdict made = MakeFolders(path, madeLast); made != DirVerdict::Accepted) return made;
    // Opened as itself and held: a junction or link put at the folder now is the link, never its target.
    ScopedHandle folder;
    if (const DirVerdict held = OpenChecked(path, folder); held != DirVerdict::Accepted) return held;
    gHeldFolder.Reset(folder.Release());
    gHeldFolderMade = madeLast;
    CopyBounded(gHeldPath, kInstallDirSize, path);
    return DirVerdict::Accepted;
}

void LetGoOfInstallFolder() {
    gHeldFolder.Close();
    // Only an empty folder goes, or a link put in its place, never anything a link points to.
    if (gHeldFolderMade) RemoveDirectoryW(gHeldPath);
    gHeldPath[0] = L'\0';
    gHeldFolderMade = false;
}

HANDLE HeldInstallFolder() {
    return gHeldFolder.IsValid() ? gHeldFolder.Get() : nullptr;
}

bool HoldsInstallFolder(const char* dir) {
    wchar_t path[kInstallDirSize];
    if (!gHeldFolder.IsValid() || !NarrowToWide(dir, path, kInstallDirSize)) return false;
    NormaliseSeparators(path);
    return SamePath(path, gHeldPath);
}

HANDLE OpenRealFolder(const wchar_t* path) {
    wchar_t normal[kFinalPathUnits];
    if (!CopyBounded(normal, kFinalPathUnits, path)) return INVALID_HANDLE_VALUE;
    NormaliseSeparators(normal);
    ScopedHandle folder;
    return OpenChecked(normal, folder) == DirVerdict::Accepted ? folder.Release() : INVALID_HANDLE_VALUE;
}
