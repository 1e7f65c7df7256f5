#include "engine/payload_extraction.h"

#include <cstring>
#include <cwchar>

#include "engine/code_page.h"
#include "engine/file_system.h"
#include "engine/handles.h"
#include "engine/path_table.h"

namespace {

constexpr wchar_t kPayloadType[] = L"IVT";

// installDir + entry as a wide path; false when the joined narrow path would not fit 259 bytes.
bool JoinInstallPath(const char* jobFormDir, const char* entry, wchar_t* out, size_t outUnits) {
    if (entry[0] == '/') ++entry;
    char joined[kPathRecordSize];
    const size_t dirLength = std::strlen(jobFormDir);
    const size_t entryLength = strnlen(entry, kPathRecordSize);
    if (dirLength + entryLength >= sizeof joined) return false;
    std::memcpy(joined, jobFormDir, dirLength);
    std::memcpy(joined + dirLength, entry, entryLength);
    joined[dirLength + entryLength] = '\0';
    return NarrowToWide(joined, out, outUnits);
}

// The length of the path up to and including its last separator: CreatePathDirectories makes
// exactly the folders before the separators, so paths that agree this far need the same folders.
size_t FolderPartLength(const wchar_t* path) {
    size_t length = 0;
    for (size_t i = 0; path[i] != L'\0'; ++i)
        if (path[i] == L'/' || path[i] == L'\\') length = i + 1;
    return length;
}

// A new file first, else the existing one replaced: replacing truncates, and under Wine on Linux
// file systems a truncated file starts its write-back when closed, so a fresh install waited for it.
HANDLE CreatePayloadFile(const wchar_t* path) {
    HANDLE file = CreateFileW(path, GENERIC_WRITE, 0, nullptr, CREATE_NEW, FILE_ATTRIBUTE_NORMAL, nullptr);
    if (file != INVALID_HANDLE_VALUE) return file;
    return CreateFileW(path, GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, FILE_ATTRIBUTE_NORMAL, nullptr);
}

bool WriteEmptyFile(const wchar_t* path) {
    ScopedHandle file(CreateFileW(path, GENERIC_WRITE, FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr,
                                  CREATE_ALWAYS, FILE_ATTRIBUTE_NORMAL, nullptr));
    return file.IsValid();
}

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
    HMODULE self = GetModuleHandleW(nullptr);
    HRSRC resource = FindResourceW(self, MAKEINTRESOURCEW(id), type);
    if (!resource) return WriteEmptyFile(path);

    HGLOBAL loaded = LoadResource(self, resource);
    const void* bytes = loaded ? LockResource(loaded) : nullptr;
    const DWORD size = SizeofResource(self, resource);
    ScopedHandle file(CreatePayloadFile(path));
    if (!file.IsValid()) return false;
    if (!bytes) return false;
    DWORD written = 0;
    return WriteFile(file.Get(), bytes, size, &written, nullptr) && written == size;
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
    // The folders made for the previous file: files of one folder follow each other in the
    // payload, and asking for the same folders again costs a file-system round trip each under Wine.
    wchar_t madeFolder[MAX_PATH] = L"";
    for (int32_t i = 0; i < PayloadManifest.count; ++i) {
        if (!JoinInstallPath(jobFormDir, PayloadManifest.entries[i], path, MAX_PATH)) continue;
        const size_t folderLength = FolderPartLength(path);
        const bool sameFolder =
            folderLength > 0 && wcsncmp(path, madeFolder, folderLength) == 0 && madeFolder[folderLength] == L'\0';
        if (!sameFolder) {
            madeFolder[0] = L'\0';
            if (CreatePathDirectories(path)) {
                wmemcpy(madeFolder, path, folderLength);
                madeFolder[folderLength] = L'\0';
            }
        }
        ExtractPayloadResource(WORD(kFirstPayloadId + i), kPayloadType, path);
    }
}
