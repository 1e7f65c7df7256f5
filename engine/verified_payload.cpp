/*
 * Hands out a handle to a file on disk only after its size and bytes have matched the payload it
 * was written from. A relative path is first turned into a manifest index, and that index added to
 * kFirstPayloadId names the resource to compare with. The comparison reads through the same handle
 * the caller receives, so the sharing limits hold without a gap from the check until the caller
 * closes it.
 */
#include "engine/verified_payload.h"

#include <cstring>

#include "base/code_page.h"
#include "base/handles.h"
#include "engine/install_outcome.h"
#include "engine/path_table.h"
#include "engine/payload_files.h"

namespace {

constexpr DWORD kCompareChunk = 16 * 1024;

// Reads from the handle's current position, so it needs a freshly opened file. A 40000-byte
// payload is compared in chunks of 16384, 16384 and 7232 bytes; a short read counts as a
// difference.
bool SameBytes(HANDLE file, const PayloadBytes& payload) {
    LARGE_INTEGER size = {};
    if (!GetFileSizeEx(file, &size) || size.QuadPart != LONGLONG(payload.size)) return false;
    if (payload.size == 0) return true;
    if (!payload.bytes) return false;
    const BYTE* expected = static_cast<const BYTE*>(payload.bytes);
    BYTE chunk[kCompareChunk];
    for (DWORD offset = 0; offset < payload.size;) {
        const DWORD want = payload.size - offset < kCompareChunk ? payload.size - offset : kCompareChunk;
        DWORD got = 0;
        if (!ReadFile(file, chunk, want, &got, nullptr) || got != want) return false;
        if (std::memcmp(chunk, expected + offset, want) != 0) return false;
        offset += want;
    }
    return true;
}

// Separators as the manifest writes them, one leading '/' dropped; false when it does not fit.
bool ManifestForm(const char* path, wchar_t* out, size_t outUnits) {
    if (path[0] == '/' || path[0] == '\\') ++path;
    if (!NarrowToWide(path, out, outUnits)) return false;
    // Done after the conversion because a code page 936 trail byte can be 0x5C; replacing bytes
    // would split such a character.
    for (size_t i = 0; out[i] != L'\0'; ++i)
        if (out[i] == L'\\') out[i] = L'/';
    return true;
}

}  // namespace

HANDLE OpenAsWritten(const wchar_t* path, WORD id, const wchar_t* type, DWORD* error) {
    // Read sharing only: the start or load itself still opens the file for reading.
    ScopedHandle file(CreateFileW(path, GENERIC_READ, FILE_SHARE_READ, nullptr, OPEN_EXISTING,
                                  FILE_ATTRIBUTE_NORMAL | FILE_FLAG_SEQUENTIAL_SCAN, nullptr));
    if (!file.IsValid()) {
        *error = GetLastError();
        return INVALID_HANDLE_VALUE;
    }
    if (!SameBytes(file.Get(), FindPayload(id, type))) {
        *error = ERROR_FILE_INVALID;
        return INVALID_HANDLE_VALUE;
    }
    // Ownership passes to the caller; the failure returns above leave the closing to ScopedHandle.
    return file.Release();
}

int32_t FindPayloadEntry(const char* relativePath) {
    wchar_t wanted[kPathRecordSize];
    wchar_t entry[kPathRecordSize];
    if (!ManifestForm(relativePath, wanted, kPathRecordSize)) return -1;
    for (int32_t i = 0; i < PayloadManifest.count; ++i) {
        // File names compare as the file system does: without case.
        if (ManifestForm(PayloadManifest.entries[i], entry, kPathRecordSize) &&
            CompareStringOrdinal(wanted, -1, entry, -1, TRUE) == CSTR_EQUAL)
            return i;
    }
    return -1;
}

HANDLE OpenInstalledPayload(const wchar_t* fullPath, const char* relativePath) {
    const int32_t index = FindPayloadEntry(relativePath);
    // Without an index there is no resource to compare with, and nothing is recorded.
    if (index < 0) return INVALID_HANDLE_VALUE;
    DWORD error = 0;
    const HANDLE file = OpenAsWritten(fullPath, WORD(kFirstPayloadId + index), kPayloadType, &error);
    if (file == INVALID_HANDLE_VALUE) RecordFileNotWritten(PayloadManifest.entries[index], error);
    return file;
}
