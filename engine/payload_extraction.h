#pragma once

#include <windows.h>

// Writes one resource of the program's own module to a file with a single write straight from
// the mapped resource. A missing resource gives an empty file. False when the file cannot be
// created or written.
bool ExtractPayloadResource(WORD id, const wchar_t* type, const wchar_t* path);

// Both take the install directory in its job form ('/' separators, trailing '/').
// Deletes the stale files and folders of earlier installations; every failure is passed over.
void RemoveStaleFiles(const char* jobFormDir);
// Writes every payload file, creating its folders first; every failure is passed over.
void ExtractAllPayload(const char* jobFormDir);
