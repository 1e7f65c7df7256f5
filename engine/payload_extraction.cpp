#include "engine/payload_extraction.h"

#include <cwchar>

#include "base/code_page.h"
#include "base/handles.h"
#include "engine/folder_entries.h"
#include "engine/install_log.h"
#include "engine/install_outcome.h"
#include "engine/path_table.h"
#include "engine/payload_files.h"

namespace {

// The open folder of the previous file: files of one folder follow each other in the payload,
// and opening the same folders again costs a kernel call and a check each. Only a folder that
// was opened (or made afresh, a link in its place removed) and checked is kept, and it is held
// without delete sharing while it is kept, so what the cache names is what is there.
class FolderCache {
public:
    explicit FolderCache(HANDLE installFolder) : installFolder_(installFolder) {}

    // The folder of the file at relative ('/' separators); INVALID_HANDLE_VALUE with error and
    // failedEnd (where the failing folder's name ends in relative) when it cannot be had.
    HANDLE FolderOf(const wchar_t* relative, size_t& failedEnd, DWORD& error) {
        const size_t length = FolderPartLength(relative);
        if (held_.IsValid() && length == keptLength_ && wcsncmp(relative, kept_, length) == 0) return held_.Get();
        held_.Close();
        keptLength_ = 0;
        size_t nameStart = 0;
        held_.Reset(OpenFoldersOf(installFolder_, relative, true, nameStart, failedEnd, error));
        if (!held_.IsValid() || length >= MAX_PATH) return held_.Get();
        wmemcpy(kept_, relative, length);
        keptLength_ = length;
        return held_.Get();
    }

private:
    HANDLE installFolder_;
    ScopedHandle held_;
    wchar_t kept_[MAX_PATH] = L"";
    size_t keptLength_ = 0;
};

// The folder line of the log, as the folder's path in the job form.
void LogFolderNotMade(const char* jobFormDir, const wchar_t* relative, size_t failedEnd, DWORD error) {
    wchar_t folder[MAX_PATH];
    if (!NarrowToWide(jobFormDir, folder, MAX_PATH)) return;
    const size_t dirLength = wcslen(folder);
    if (dirLength + failedEnd >= MAX_PATH) return;
    wmemcpy(folder + dirLength, relative, failedEnd);
    folder[dirLength + failedEnd] = L'\0';
    WriteFolderErrorLine(folder, int32_t(error));
}

}  // namespace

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

DWORD WritePayloadFileIn(HANDLE folder, const wchar_t* name, size_t nameLength, WORD id, const wchar_t* type) {
    const PayloadBytes payload = FindPayload(id, type);
    DWORD error = 0;
    ScopedHandle file(CreateFileInFolder(folder, name, nameLength, error));
    if (!file.IsValid()) return error != ERROR_SUCCESS ? error : DWORD(ERROR_CANNOT_MAKE);
    if (!payload.found) return ERROR_SUCCESS;  // no resource: the file stays empty
    return WritePayload(file.Get(), payload);
}

DWORD WriteNewPayloadFileKept(HANDLE folder, const wchar_t* name, size_t nameLength, WORD id, const wchar_t* type,
                              HANDLE* kept) {
    *kept = INVALID_HANDLE_VALUE;
    const PayloadBytes payload = FindPayload(id, type);
    const EntryRequest request = {GENERIC_WRITE | DELETE, 0, FILE_CREATE,
                                  FILE_NON_DIRECTORY_FILE | FILE_OPEN_REPARSE_POINT};
    DWORD error = 0;
    ScopedHandle file(OpenEntry(folder, name, nameLength, request, error));
    if (!file.IsValid()) return error != ERROR_SUCCESS ? error : DWORD(ERROR_CANNOT_MAKE);
    if (payload.found) error = WritePayload(file.Get(), payload);
    if (error == ERROR_SUCCESS) *kept = file.Release();
    return error;
}

void ExtractAllPayload(const char* jobFormDir, HANDLE installFolder) {
    wchar_t path[MAX_PATH];
    wchar_t dir[MAX_PATH];
    const size_t dirUnits = NarrowToWide(jobFormDir, dir, MAX_PATH) ? wcslen(dir) : 0;
    FolderCache folders(installFolder);
    for (int32_t i = 0; i < PayloadManifest.count; ++i) {
        const char* entry = PayloadManifest.entries[i];
        // The joined path must fit a path record, as every later step names the file by it.
        if (dirUnits == 0 || !JoinInstallPath(jobFormDir, entry, path, MAX_PATH) || wcsncmp(path, dir, dirUnits) != 0) {
            RecordFileNotWritten(entry, ERROR_FILENAME_EXCED_RANGE);
            continue;
        }
        const wchar_t* relative = path + dirUnits;
        size_t failedEnd = 0;
        DWORD error = 0;
        const HANDLE folder = folders.FolderOf(relative, failedEnd, error);
        if (folder == INVALID_HANDLE_VALUE) {
            LogFolderNotMade(jobFormDir, relative, failedEnd, error);
            RecordFileNotWritten(entry, error);
            continue;
        }
        const size_t nameStart = FolderPartLength(relative);
        error = WritePayloadFileIn(folder, relative + nameStart, wcslen(relative + nameStart),
                                   WORD(kFirstPayloadId + i), kPayloadType);
        if (error != ERROR_SUCCESS) RecordFileNotWritten(entry, error);
    }
}

void ExtractAllPayload(const char* jobFormDir) {
    wchar_t dir[MAX_PATH];
    if (!NarrowToWide(jobFormDir, dir, MAX_PATH)) return;
    CreateDirectoryW(dir, nullptr);
    const ScopedHandle folder(CreateFileW(dir, FILE_LIST_DIRECTORY | FILE_TRAVERSE | SYNCHRONIZE,
                                          FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr, OPEN_EXISTING,
                                          FILE_FLAG_BACKUP_SEMANTICS | FILE_FLAG_OPEN_REPARSE_POINT, nullptr));
    if (folder.IsValid()) ExtractAllPayload(jobFormDir, folder.Get());
}
