#include "engine/folder_ownership.h"

#include <cstring>
#include <cwchar>

#include "base/bounded_copy.h"
#include "base/code_page.h"
#include "base/handles.h"
#include "engine/build_settings.h"
#include "engine/edition.h"
#include "engine/folder_entries.h"
#include "engine/path_table.h"
#include "engine/uninstall_data_layout.h"

namespace {

constexpr ULONG kShareAll = FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE;

// The entry at a relative path, opened as itself for reading its attributes or bytes.
HANDLE OpenRelative(HANDLE folder, const wchar_t* relative, ACCESS_MASK access, DWORD& error) {
    wchar_t path[MAX_PATH];
    if (!CopyBounded(path, MAX_PATH, relative)) {
        error = ERROR_FILENAME_EXCED_RANGE;
        return INVALID_HANDLE_VALUE;
    }
    size_t nameStart = 0, failedEnd = 0;
    const ScopedHandle parent(OpenFoldersOf(folder, path, false, nameStart, failedEnd, error));
    if (!parent.IsValid()) return INVALID_HANDLE_VALUE;
    const size_t nameLength = wcslen(path + nameStart);
    const EntryRequest request = {access | FILE_READ_ATTRIBUTES, kShareAll, FILE_OPEN, FILE_OPEN_REPARSE_POINT};
    return OpenEntry(parent.Get(), path + nameStart, nameLength, request, error);
}

HANDLE OpenRelative(HANDLE folder, const char* relative, ACCESS_MASK access, DWORD& error) {
    wchar_t path[MAX_PATH];
    if (NarrowToWide(relative, path, MAX_PATH)) return OpenRelative(folder, path, access, error);
    error = ERROR_FILENAME_EXCED_RANGE;
    return INVALID_HANDLE_VALUE;
}

bool FileExists(HANDLE folder, const char* relative) {
    DWORD error = 0;
    const ScopedHandle entry(OpenRelative(folder, relative, 0, error));
    return entry.IsValid();
}

template <class Char>
bool IsTaken(HANDLE installFolder, const Char* relative) {
    DWORD error = 0;
    const ScopedHandle entry(OpenRelative(installFolder, relative, 0, error));
    if (entry.IsValid()) return true;
    // Only a name that is not there is free; a file or a link where a folder must be is not.
    return error != ERROR_FILE_NOT_FOUND && error != ERROR_PATH_NOT_FOUND;
}

bool HoldsOwnUninstallData(HANDLE folder) {
    const EntryRequest request = {GENERIC_READ, kShareAll, FILE_OPEN, FILE_NON_DIRECTORY_FILE | FILE_OPEN_REPARSE_POINT};
    DWORD error = 0;
    const ScopedHandle file(
        OpenEntry(folder, kUninstallDataFileName, kUninstallDataFileNameLength, request, error));
    LARGE_INTEGER size = {};
    if (!file.IsValid() || !GetFileSizeEx(file.Get(), &size) || size.QuadPart != LONGLONG(kUninstallDataSize))
        return false;
    char header[kNameFieldSize + kIdFieldSize];
    DWORD read = 0;
    if (!ReadFile(file.Get(), header, sizeof header, &read, nullptr)) return false;
    const PreviousInstallFields fields = ParsePreviousInstallHeader(header, read);
    char shortcutFile[kNameFieldSize];
    const bool named = JoinPath(shortcutFile, sizeof shortcutFile, {kBuildSettings.shortcutName, ".lnk"}) &&
                       std::strcmp(fields.name, shortcutFile) == 0;
    return named || std::strcmp(fields.id, kBuildSettings.displayName) == 0;
}

}  // namespace

bool IsEarlierInstallation(HANDLE installFolder) {
    if (!installFolder) return false;
    if (HoldsOwnUninstallData(installFolder)) return true;
    if (!FileExists(installFolder, kProductProgramName)) return false;
    for (int32_t i = 0; i < EarlierInstallFiles.count; ++i)
        if (FileExists(installFolder, EarlierInstallFiles.entries[i])) return true;
    return false;
}

bool PathIsTaken(HANDLE installFolder, const char* relative) { return IsTaken(installFolder, relative); }

bool PathIsTaken(HANDLE installFolder, const wchar_t* relative) { return IsTaken(installFolder, relative); }
