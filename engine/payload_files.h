#pragma once

#include <windows.h>

#include <cstddef>

// The pieces of writing one payload file, shared by the extraction and the measurements of other
// ways of ordering it.

// The resource type of the payload files.
extern const wchar_t kPayloadType[];

// installDir (job form) + entry as a wide path; false when the joined narrow path would not fit a
// path record.
bool JoinInstallPath(const char* jobFormDir, const char* entry, wchar_t* out, size_t outUnits);

// Makes the folders of one file after another, skipping the request when a file's folders are
// the ones made for the previous file: files of one folder follow each other in the payload, and
// asking for the same folders again costs a kernel call and a lookup each.
class FolderMaker {
public:
    // 0 when the folders are there, else the system error code of the first that could not be made.
    DWORD MakeFoldersOf(const wchar_t* path);

private:
    wchar_t made_[MAX_PATH] = L"";
};

// One resource of the program's own module: found or not, and its mapped bytes (null when it
// could not be loaded).
struct PayloadBytes {
    bool found = false;
    const void* bytes = nullptr;
    DWORD size = 0;
};
PayloadBytes FindPayload(WORD id, const wchar_t* type);

// A new file first, else the existing one replaced; INVALID_HANDLE_VALUE when neither works.
HANDLE CreatePayloadFile(const wchar_t* path);
// An empty file in place of a resource that is missing; 0 when it was created, else the system
// error code.
DWORD WriteEmptyFile(const wchar_t* path);
// One write of all of the payload's bytes, straight from the mapped resource; 0 when every byte
// was written, else the system error code.
DWORD WritePayload(HANDLE file, const PayloadBytes& payload);
// The calling thread's last error, or fallback where a failed call left none.
DWORD LastErrorOr(DWORD fallback);
