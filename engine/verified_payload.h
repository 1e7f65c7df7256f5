#pragma once

#include <windows.h>

#include <cstdint>

// A written file about to be started or loaded, held so that nobody can write or delete it until
// the start or load has returned, and checked to be the bytes it was written from. A folder that
// other users can write (an install folder outside the program-files folder) may hold a file
// swapped in after the write.

// Opens path for reading, denying write and delete sharing, and compares its size and bytes with
// resource id of type. INVALID_HANDLE_VALUE, with *error, when it cannot be opened so or differs
// (ERROR_FILE_INVALID).
HANDLE OpenAsWritten(const wchar_t* path, WORD id, const wchar_t* type, DWORD* error);

// The manifest index of the payload file relativePath (code page 936, '/' or '\' separators, any
// case, with or without a leading '/'); -1 when the payload has no such file.
int32_t FindPayloadEntry(const char* relativePath);

// OpenAsWritten for the payload file relativePath at fullPath. A file that is not the payload's
// bytes counts as not written (install_outcome.h); a name the payload lacks is refused as well.
HANDLE OpenInstalledPayload(const wchar_t* fullPath, const char* relativePath);
