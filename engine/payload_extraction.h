#pragma once

#include <windows.h>

// Writes one resource of the program's own module to a file with a single write straight from
// the mapped resource. A missing resource gives an empty file. Returns 0 when the file was
// written whole, else the system error code that kept it from being written.
DWORD WritePayloadFile(WORD id, const wchar_t* type, const wchar_t* path);
// The same; false when the file cannot be created or written.
bool ExtractPayloadResource(WORD id, const wchar_t* type, const wchar_t* path);

// Both take the install directory in its job form ('/' separators, trailing '/').
// Deletes the stale files and folders of earlier installations; every failure is passed over.
void RemoveStaleFiles(const char* jobFormDir);
// Writes every payload file, creating its folders first; every failure is passed over, and each
// file not written is recorded in the install outcome (engine/install_outcome.h).
void ExtractAllPayload(const char* jobFormDir);
