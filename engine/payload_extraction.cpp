#include "engine/payload_extraction.h"

#include <cstring>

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

bool WriteEmptyFile(const wchar_t* path) {
    ScopedHandle file(CreateFileW(path, GENERIC_WRITE, FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr,
                                  CREATE_ALWAYS, FILE_ATTRIBUTE_NORMAL, nullptr));
    return file.IsValid();
}

}  // namespace

bool ExtractPayloadResource(WORD id, const wchar_t* type, const wchar_t* path) {
    HMODULE self = GetModuleHandleW(nullptr);
    HRSRC resource = FindResourceW(self, MAKEINTRESOURCEW(id), type);
    if (!resource) return WriteEmptyFile(path);

    HGLOBAL loaded = LoadResource(self, resource);
    const void* bytes = loaded ? LockResource(loaded) : nullptr;
    const DWORD size = SizeofResource(self, resource);
    ScopedHandle file(CreateFileW(path, GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, FILE_ATTRIBUTE_NORMAL, nullptr));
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
            const DWORD attributes = GetFileAttributesW(path);
            if (attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_DIRECTORY))
                DeleteDirectoryTree(path);
        } else {
            DeleteFileW(path);
        }
    }
}

void ExtractAllPayload(const char* jobFormDir) {
    wchar_t path[MAX_PATH];
    for (int32_t i = 0; i < PayloadManifest.count; ++i) {
        if (!JoinInstallPath(jobFormDir, PayloadManifest.entries[i], path, MAX_PATH)) continue;
        CreatePathDirectories(path);
        ExtractPayloadResource(WORD(kFirstPayloadId + i), kPayloadType, path);
    }
}
