#include "engine/file_system.h"

#include <windows.h>

#include <cwchar>

#include "engine/install_log.h"

bool PathExists(const wchar_t* path) { return GetFileAttributesW(path) != INVALID_FILE_ATTRIBUTES; }

bool IsFolder(const wchar_t* path) {
    const DWORD attributes = GetFileAttributesW(path);
    return attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_DIRECTORY);
}

namespace {

constexpr size_t kMaxFolderPrefix = 259;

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
        // Something else may have made the folder after the test above; a file of that name gives
        // the same error but fails IsExistingFolder.
        if (error == ERROR_ALREADY_EXISTS && IsExistingFolder(folder)) continue;
        if (logFailure) WriteFolderErrorLine(folder, int32_t(error));
        SetLastError(error);  // the caller may ask why, past the log's own calls
        return false;
    }
    return true;
}

}  // namespace

bool CreatePathDirectories(const wchar_t* path) {
    // For "C:/a/b\c" the first pass makes "C:/a" and the second "C:/a/b"; c itself is left alone.
    return CreateFoldersBefore(path, L'/', true) && CreateFoldersBefore(path, L'\\', false);
}
