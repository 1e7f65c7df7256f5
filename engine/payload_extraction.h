#pragma once

#include <windows.h>

// Writes one resource of the program's own module to a file with a single write straight from
// the mapped resource. A missing resource gives an empty file. Returns 0 when the file was
// written whole, else the system error code that kept it from being written.
DWORD WritePayloadFile(WORD id, const wchar_t* type, const wchar_t* path);
// The same; false when the file cannot be created or written.
bool ExtractPayloadResource(WORD id, const wchar_t* type, const wchar_t* path);
// The same for the file name inside an open folder, reached through the folder's handle
// (engine/folder_entries.h: never through a link, never into a file of other names).
DWORD WritePayloadFileIn(HANDLE folder, const wchar_t* name, size_t nameLength, WORD id, const wchar_t* type);
// The same for a new name in a folder of the job's own, keeping the file open with the right to
// rename it (*kept, the caller's to close; INVALID_HANDLE_VALUE when it failed).
DWORD WriteNewPayloadFileKept(HANDLE folder, const wchar_t* name, size_t nameLength, WORD id, const wchar_t* type,
                              HANDLE* kept);

// Writes every payload file in place inside an open folder, reaching every entry through its
// handle and creating its folders first; every failure is passed over, and each file not written
// is recorded in the install outcome (engine/install_outcome.h). jobFormDir names the folder in
// the log's folder lines. The job stages its files instead (engine/file_switch.h); this is the
// plain writing the benchmarks compare it with.
void ExtractAllPayload(const char* jobFormDir, HANDLE installFolder);
// The same for a folder given only by its path, opened here (the benchmarks).
void ExtractAllPayload(const char* jobFormDir);
