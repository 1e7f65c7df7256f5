#include "engine/file_system.h"

#include <windows.h>

#include <cwchar>
#include <string>

#include "engine/handles.h"
#include "engine/install_log.h"

namespace {

constexpr size_t kMaxFolderPrefix = 259;

bool IsDriveOnly(const wchar_t* folder) {
    return folder[0] != L'\0' && folder[1] == L':' && folder[2] == L'\0';
}

bool IsExistingFolder(const wchar_t* folder) {
    if (IsDriveOnly(folder)) return true;
    DWORD attributes = GetFileAttributesW(folder);
    return attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_DIRECTORY);
}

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
        return false;
    }
    return true;
}

bool IsDotEntry(const wchar_t* name) {
    return wcscmp(name, L".") == 0 || wcscmp(name, L"..") == 0;
}

}  // namespace

bool CreatePathDirectories(const wchar_t* path) {
    return CreateFoldersBefore(path, L'/', true) && CreateFoldersBefore(path, L'\\', false);
}

void DeleteDirectoryTree(const wchar_t* folder) {
    const std::wstring base = std::wstring(folder) + L"/";
    WIN32_FIND_DATAW entry;
    {
        ScopedFindHandle listing(FindFirstFileW((base + L"*.*").c_str(), &entry));
        if (listing.IsValid()) {
            do {
                const std::wstring path = base + entry.cFileName;
                const bool isFolder = (entry.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) != 0;
                const bool isLink = (entry.dwFileAttributes & FILE_ATTRIBUTE_REPARSE_POINT) != 0;
                if (isFolder && IsDotEntry(entry.cFileName)) continue;
                if (isFolder && isLink) {
                    RemoveDirectoryW(path.c_str());  // the link only, never what it points to
                } else if (isFolder) {
                    DeleteDirectoryTree(path.c_str());
                } else {
                    DeleteFileW(path.c_str());
                }
            } while (FindNextFileW(listing.Get(), &entry));
        }
    }
    // Out of the folder (and anything in it) before removing it: "C:" alone would name the
    // current directory itself whenever that lies on drive C.
    SetCurrentDirectoryW(L"C:\\");
    RemoveDirectoryW(folder);
}
