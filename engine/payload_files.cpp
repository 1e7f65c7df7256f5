#include "engine/payload_files.h"

#include <cstring>
#include <cwchar>

#include "base/code_page.h"
#include "base/handles.h"
#include "engine/file_system.h"
#include "engine/folder_entries.h"
#include "engine/path_table.h"

namespace {

constexpr DWORD kPayloadFileFlags = FILE_ATTRIBUTE_NORMAL | FILE_FLAG_OPEN_REPARSE_POINT;

}  // namespace

const wchar_t kPayloadType[] = L"IVT";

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

DWORD FolderMaker::MakeFoldersOf(const wchar_t* path) {
    const size_t folderLength = FolderPartLength(path);
    const bool sameFolder =
        folderLength > 0 && wcsncmp(path, made_, folderLength) == 0 && made_[folderLength] == L'\0';
    if (sameFolder) return ERROR_SUCCESS;
    made_[0] = L'\0';
    if (!CreatePathDirectories(path)) return LastErrorOr(ERROR_CANNOT_MAKE);
    wmemcpy(made_, path, folderLength);
    made_[folderLength] = L'\0';
    return ERROR_SUCCESS;
}

PayloadBytes FindPayload(WORD id, const wchar_t* type) {
    HMODULE self = GetModuleHandleW(nullptr);
    HRSRC resource = FindResourceW(self, MAKEINTRESOURCEW(id), type);
    PayloadBytes payload;
    if (!resource) return payload;
    payload.found = true;
    HGLOBAL loaded = LoadResource(self, resource);
    payload.bytes = loaded ? LockResource(loaded) : nullptr;
    payload.size = SizeofResource(self, resource);
    return payload;
}

// A fresh install only ever creates files, and replacing first truncates the old file, freeing
// its clusters before the new bytes are written. A link put at the path after the extraction
// removed the links in the way is opened itself, never followed to its target.
HANDLE CreatePayloadFile(const wchar_t* path) {
    HANDLE file = CreateFileW(path, GENERIC_WRITE, 0, nullptr, CREATE_NEW, kPayloadFileFlags, nullptr);
    if (file != INVALID_HANDLE_VALUE) return file;
    return CreateFileW(path, GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, kPayloadFileFlags, nullptr);
}

DWORD WriteEmptyFile(const wchar_t* path) {
    ScopedHandle file(CreateFileW(path, GENERIC_WRITE, FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr,
                                  CREATE_ALWAYS, kPayloadFileFlags, nullptr));
    return file.IsValid() ? ERROR_SUCCESS : LastErrorOr(ERROR_CANNOT_MAKE);
}

DWORD WritePayload(HANDLE file, const PayloadBytes& payload) {
    if (!payload.bytes) return LastErrorOr(ERROR_RESOURCE_DATA_NOT_FOUND);
    DWORD written = 0;
    if (!WriteFile(file, payload.bytes, payload.size, &written, nullptr)) return LastErrorOr(ERROR_WRITE_FAULT);
    // A local file takes fewer bytes than asked only when its volume has no room for the rest.
    return written == payload.size ? ERROR_SUCCESS : ERROR_DISK_FULL;
}

DWORD LastErrorOr(DWORD fallback) {
    const DWORD error = GetLastError();
    return error != ERROR_SUCCESS ? error : fallback;
}
