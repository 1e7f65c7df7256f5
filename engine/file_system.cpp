#include "engine/file_system.h"

#include <windows.h>

#include <cwchar>

#include "base/bounded_copy.h"
#include "base/handles.h"
#include "engine/install_log.h"

bool PathExists(const wchar_t* path) { return GetFileAttributesW(path) != INVALID_FILE_ATTRIBUTES; }

bool IsFolder(const wchar_t* path) {
    const DWORD attributes = GetFileAttributesW(path);
    return attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_DIRECTORY);
}

namespace {

constexpr size_t kMaxFolderPrefix = 259;
// The longest path the wide file functions accept at all and its terminator: an
// entry whose path would be longer cannot be reached anyway.
constexpr size_t kTreePathUnits = 32768;

bool IsDriveOnly(const wchar_t* folder) {
    return folder[0] != L'\0' && folder[1] == L':' && folder[2] == L'\0';
}

bool IsExistingFolder(const wchar_t* folder) { return IsDriveOnly(folder) || IsFolder(folder); }

// One pass over the path for one separator; stops at the first folder that cannot be made.
bool CreateFoldersBefore(const wchar_t* path, wchar_t separator, bool logFailure) {
    wchar_t folder[kMaxFolderPrefix + 1];
    for (size_t i = 0; path[i] != L'\0'; ++i) {
        if (path[i] != separator) continue;
        const size_t length = i < kMaxFolderPrefix ? i : kMaxFolderPrefix;
        wmemcpy(folder, path, length);
        folder[length] = L'\0';
        if (IsExistingFolder(folder) || CreateDirectoryW(folder, nullptr)) continue;
        const DWORD error = GetLastError();
        if (error == ERROR_ALREADY_EXISTS && IsExistingFolder(folder)) continue;
        if (logFailure) WriteFolderErrorLine(folder, int32_t(error));
        SetLastError(error);  // the caller may ask why, past the log's own calls
        return false;
    }
    return true;
}

bool IsDotEntry(const wchar_t* name) {
    return wcscmp(name, L".") == 0 || wcscmp(name, L"..") == 0;
}

// Writes text at index at of the tree path; false when it would not fit.
bool PutAt(wchar_t* path, size_t at, const wchar_t* text) {
    const size_t length = wcslen(text);
    if (at + length >= kTreePathUnits) return false;
    wmemcpy(path + at, text, length + 1);
    return true;
}

// path (kTreePathUnits units) holds the folder in its first folderLength units; the entries'
// paths are built after it and the folder is restored before it is removed.
void DeleteTreeAt(wchar_t* path, size_t folderLength) {
    WIN32_FIND_DATAW entry;
    {
        const bool listable = PutAt(path, folderLength, L"/*.*");
        ScopedFindHandle listing(listable ? FindFirstFileW(path, &entry) : INVALID_HANDLE_VALUE);
        if (listing.IsValid()) {
            do {
                const bool isFolder = (entry.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) != 0;
                const bool isLink = (entry.dwFileAttributes & FILE_ATTRIBUTE_REPARSE_POINT) != 0;
                if (isFolder && IsDotEntry(entry.cFileName)) continue;
                if (!PutAt(path, folderLength, L"/") || !PutAt(path, folderLength + 1, entry.cFileName)) continue;
                if (isFolder && isLink) {
                    RemoveDirectoryW(path);  // the link only, never what it points to
                } else if (isFolder) {
                    DeleteTreeAt(path, wcslen(path));
                } else {
                    DeleteFileW(path);
                }
            } while (FindNextFileW(listing.Get(), &entry));
        }
    }
    path[folderLength] = L'\0';
    // Out of the folder (and anything in it) before removing it: "C:" alone would name the
    // current directory itself whenever that lies on drive C.
    SetCurrentDirectoryW(L"C:\\");
    RemoveDirectoryW(path);
}

void RemoveTree(const wchar_t* folder) {
    // One buffer for the whole walk: each level adds its entry's name after its own folder.
    wchar_t path[kTreePathUnits];
    if (CopyBounded(path, kTreePathUnits, folder)) {
        DeleteTreeAt(path, wcslen(path));
        return;
    }
    // Nothing in a folder past that length can be listed; the removal is still asked for.
    SetCurrentDirectoryW(L"C:\\");
    RemoveDirectoryW(folder);
}

}  // namespace

bool CreatePathDirectories(const wchar_t* path) {
    return CreateFoldersBefore(path, L'/', true) && CreateFoldersBefore(path, L'\\', false);
}

void DeleteDirectoryTree(const wchar_t* folder) {
    // The walk leaves the current directory on C:\; callers may still resolve relative paths
    // against the one they had, so it comes back unless it was inside the removed tree.
    // The system keeps a current directory of at most MAX_PATH units.
    wchar_t current[MAX_PATH];
    const DWORD currentLength = GetCurrentDirectoryW(MAX_PATH, current);
    const bool restorable = currentLength > 0 && currentLength < MAX_PATH;
    RemoveTree(folder);
    if (restorable) SetCurrentDirectoryW(current);
}
