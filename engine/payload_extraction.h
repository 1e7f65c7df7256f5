#pragma once

#include <windows.h>

#include "engine/page_prefetch.h"

// Writes one resource of the program's own module to a file with a single write straight from
// the mapped resource. A missing resource gives an empty file. False when the file cannot be
// created or written.
bool ExtractPayloadResource(WORD id, const wchar_t* type, const wchar_t* path);

// Both take the install directory in its job form ('/' separators, trailing '/').
// Deletes the stale files and folders of earlier installations; every failure is passed over.
void RemoveStaleFiles(const char* jobFormDir);
// Writes every payload file, creating its folders first; every failure is passed over. Files are
// created and written in manifest order, and every file is closed when it returns.
void ExtractAllPayload(const char* jobFormDir);

// How the extraction overlaps the file system's round trips; the defaults are what the program
// ships. The benchmark flips each to compare it with the plain sequence.
struct ExtractionOptions {
    bool closeOffThread = false;  // files closed on the system thread pool
    bool prepareAhead = false;    // the next entry's folders and file made while this one is written
    PrefetchMode prefetch = PrefetchMode::None;  // the next resource's pages brought in ahead of its write
};
void ExtractAllPayload(const char* jobFormDir, const ExtractionOptions& options);
