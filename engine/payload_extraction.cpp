#include "engine/payload_extraction.h"

#include <cwchar>

#include "base/handles.h"
#include "engine/file_system.h"
#include "engine/install_outcome.h"
#include "engine/path_table.h"
#include "engine/payload_files.h"
#include "engine/payload_links.h"
#include "engine/tree_removal.h"

DWORD WritePayloadFile(WORD id, const wchar_t* type, const wchar_t* path) {
    const PayloadBytes payload = FindPayload(id, type);
    if (!payload.found) return WriteEmptyFile(path);
    ScopedHandle file(CreatePayloadFile(path));
    if (!file.IsValid()) return LastErrorOr(ERROR_CANNOT_MAKE);
    return WritePayload(file.Get(), payload);
}

bool ExtractPayloadResource(WORD id, const wchar_t* type, const wchar_t* path) {
    return WritePayloadFile(id, type, path) == ERROR_SUCCESS;
}

void RemoveStaleFiles(const char* jobFormDir) {
    wchar_t path[MAX_PATH];
    for (int32_t i = 0; i < StaleFileList.count; ++i) {
        const char* entry = StaleFileList.entries[i];
        if (!JoinInstallPath(jobFormDir, entry, path, MAX_PATH)) continue;
        const size_t length = wcslen(path);
        if (length > 0 && path[length - 1] == L'/') {
            path[length - 1] = L'\0';
            DeleteDirectoryTree(path);  // a stale folder that is a link loses the link only
        } else {
            DeleteFileW(path);
        }
    }
}

void ExtractAllPayload(const char* jobFormDir) {
    wchar_t path[MAX_PATH];
    FolderMaker folders;
    for (int32_t i = 0; i < PayloadManifest.count; ++i) {
        const char* entry = PayloadManifest.entries[i];
        if (!JoinInstallPath(jobFormDir, entry, path, MAX_PATH)) {
            RecordFileNotWritten(entry, ERROR_FILENAME_EXCED_RANGE);
            continue;
        }
        // A link on the way is passed over and counted where it is found.
        if (!ClearLinksOnTheWay(jobFormDir, entry, path)) continue;
        const DWORD folderError = folders.MakeFoldersOf(path);
        const DWORD fileError = WritePayloadFile(WORD(kFirstPayloadId + i), kPayloadType, path);
        // A folder that could not be made tells more than the file's "path not found".
        if (fileError != ERROR_SUCCESS)
            RecordFileNotWritten(entry, folderError != ERROR_SUCCESS ? folderError : fileError);
    }
}
