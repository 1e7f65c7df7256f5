#include "engine/payload_links.h"

#include <windows.h>

#include <cwchar>

#include "base/code_page.h"
#include "base/handles.h"
#include "engine/handle_paths.h"
#include "engine/install_outcome.h"

namespace {

// Room for a final path of a payload file ("\\?\UNC\..." and long forms of short names
// included); one that does not fit is not compared.
constexpr size_t kFinalPathUnits = 1024;
constexpr DWORD kShareAll = FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE;

bool IsSeparator(wchar_t c) { return c == L'/' || c == L'\\'; }

// 0 when no link is at path any more, else the system's error for the link that stays.
DWORD RemoveLinkAt(const wchar_t* path) {
    const DWORD attributes = GetFileAttributesW(path);
    if (attributes == INVALID_FILE_ATTRIBUTES || !(attributes & FILE_ATTRIBUTE_REPARSE_POINT)) return 0;
    // Both remove the link itself and never follow it.
    const BOOL removed = (attributes & FILE_ATTRIBUTE_DIRECTORY) ? RemoveDirectoryW(path) : DeleteFileW(path);
    if (removed) return 0;
    const DWORD error = GetLastError();
    return error != 0 ? error : ERROR_CANT_RESOLVE_FILENAME;
}

bool FinalPathOfPath(const wchar_t* path, DWORD flags, wchar_t* out) {
    ScopedHandle handle(
        CreateFileW(path, FILE_READ_ATTRIBUTES | SYNCHRONIZE, kShareAll, nullptr, OPEN_EXISTING, flags, nullptr));
    return handle.IsValid() && FinalPathOf(handle.Get(), out, kFinalPathUnits);
}

// A link that the system does not report as a reparse point (Wine shows none to a file as one)
// still resolves elsewhere: the existing file's final path is then not its folder's final path
// followed by its name. Only a difference both final paths show counts.
bool ResolvesElsewhere(const wchar_t* path, size_t nameStart) {
    wchar_t folder[kFinalPathUnits];
    wchar_t file[kFinalPathUnits];
    if (nameStart == 0 || nameStart >= kFinalPathUnits) return false;
    wmemcpy(folder, path, nameStart);
    folder[nameStart] = L'\0';
    if (!FinalPathOfPath(path, FILE_FLAG_OPEN_REPARSE_POINT, file) ||
        !FinalPathOfPath(folder, FILE_FLAG_BACKUP_SEMANTICS, folder)) {
        return false;
    }
    const size_t folderLength = wcslen(folder);
    const bool separator = folderLength > 0 && folder[folderLength - 1] != L'\\';
    const size_t nameLength = wcslen(path + nameStart);
    if (folderLength + 1 + nameLength >= kFinalPathUnits) return false;
    if (separator) folder[folderLength] = L'\\';
    wmemcpy(folder + folderLength + (separator ? 1 : 0), path + nameStart, nameLength + 1);
    return !SamePath(folder, file);
}

// 0 when every folder below the install directory (path's first installLength units) and the
// file itself are free of links; else the error of the link that stays.
DWORD RemoveLinksBelow(const wchar_t* path, size_t installLength) {
    wchar_t prefix[MAX_PATH];
    size_t nameStart = installLength;
    for (size_t i = installLength; path[i] != L'\0'; ++i) {
        if (!IsSeparator(path[i])) continue;
        nameStart = i + 1;
        if (i >= MAX_PATH) return 0;  // never a path the extraction writes
        wmemcpy(prefix, path, i);
        prefix[i] = L'\0';
        if (const DWORD error = RemoveLinkAt(prefix)) return error;
    }
    if (const DWORD error = RemoveLinkAt(path)) return error;
    return ResolvesElsewhere(path, nameStart) ? ERROR_CANT_RESOLVE_FILENAME : 0;
}

}  // namespace

bool ClearLinksOnTheWay(const char* jobFormDir, const char* payloadPath, const wchar_t* path) {
    wchar_t installDir[MAX_PATH];
    if (!NarrowToWide(jobFormDir, installDir, MAX_PATH)) return true;
    const size_t installLength = wcslen(installDir);
    if (wcsncmp(path, installDir, installLength) != 0) return true;
    const DWORD error = RemoveLinksBelow(path, installLength);
    if (error == 0) return true;
    RecordFileNotWritten(payloadPath, error);
    return false;
}
