#include "engine/payload_extraction.h"

#include <cwchar>

#include "base/handles.h"
#include "engine/file_system.h"
#include "engine/path_table.h"
#include "engine/payload_files.h"

namespace {

// A stale folder that is itself a junction or symbolic link may point anywhere: only the link
// goes, never what it points to.
void RemoveStaleFolder(const wchar_t* folder) {
    const DWORD attributes = GetFileAttributesW(folder);
    if (attributes == INVALID_FILE_ATTRIBUTES || !(attributes & FILE_ATTRIBUTE_DIRECTORY)) return;
    if (attributes & FILE_ATTRIBUTE_REPARSE_POINT) {
        RemoveDirectoryW(folder);
        return;
    }
    DeleteDirectoryTree(folder);
}

}  // namespace

bool ExtractPayloadResource(WORD id, const wchar_t* type, const wchar_t* path) {
    const PayloadBytes payload = FindPayload(id, type);
    if (!payload.found) return WriteEmptyFile(path);
    ScopedHandle file(CreatePayloadFile(path));
    if (!file.IsValid()) return false;
    return WritePayload(file.Get(), payload);
}

void RemoveStaleFiles(const char* jobFormDir) {
    wchar_t path[MAX_PATH];
    for (int32_t i = 0; i < StaleFileList.count; ++i) {
        const char* entry = StaleFileList.entries[i];
        if (!JoinInstallPath(jobFormDir, entry, path, MAX_PATH)) continue;
        const size_t length = wcslen(path);
        if (length > 0 && path[length - 1] == L'/') {
            path[length - 1] = L'\0';
            RemoveStaleFolder(path);
        } else {
            DeleteFileW(path);
        }
    }
}

void ExtractAllPayload(const char* jobFormDir) {
    wchar_t path[MAX_PATH];
    FolderMaker folders;
    for (int32_t i = 0; i < PayloadManifest.count; ++i) {
        if (!JoinInstallPath(jobFormDir, PayloadManifest.entries[i], path, MAX_PATH)) continue;
        folders.MakeFoldersOf(path);
        ExtractPayloadResource(WORD(kFirstPayloadId + i), kPayloadType, path);
    }
}
