#pragma once

#include <windows.h>

#include <cstddef>

#include "engine/handle_paths.h"

// Entries of an open folder, each reached by its one name relative to the folder's handle
// (NtCreateFile with RootDirectory, case-insensitive as Windows names are), never by a full path
// resolved again: a folder held open without delete sharing cannot be renamed or replaced by a
// link, so what is opened through it is what was meant. Every open is of the entry itself
// (FILE_OPEN_REPARSE_POINT); an entry that is a link by CountsAsLink (engine/handle_paths.h), or
// that resolves elsewhere (Wine opens a Unix link as its target), is never written through,
// descended into or deleted through.

// '/' or '\\': relative paths here take either.
inline bool IsPathSeparator(wchar_t c) { return c == L'/' || c == L'\\'; }

// Where the last name of a relative path starts: the length of its folders' part, its last
// separator included (0 for a name alone). Paths whose folder parts agree need the same folders.
size_t FolderPartLength(const wchar_t* path, size_t length);
inline size_t FolderPartLength(const wchar_t* path) {
    size_t length = 0;
    while (path[length] != L'\0') ++length;
    return FolderPartLength(path, length);
}

// One name inside folder: opened as the request says. INVALID_HANDLE_VALUE with error set when it
// cannot be; created tells whether a new entry was made.
struct EntryRequest {
    ACCESS_MASK access;
    ULONG share;
    ULONG disposition;  // FILE_OPEN, FILE_CREATE, FILE_OPEN_IF
    ULONG options;      // FILE_DIRECTORY_FILE or FILE_NON_DIRECTORY_FILE, and more
};
HANDLE OpenEntry(HANDLE folder, const wchar_t* name, size_t nameLength, const EntryRequest& request, DWORD& error,
                 bool* created = nullptr);

// Where an open folder lies: its volume and its path below the volume's root, at any length,
// with room to read an entry's path for the comparison.
struct FolderPlace {
    DWORD volume = 0;
    wchar_t path[kLongPathUnits];
    wchar_t entryPath[kLongPathUnits];
};
bool PlaceOf(HANDLE folder, FolderPlace& place);

// True when entry (opened through folder under name) lies in folder under that name: on the
// folder's volume, its path the folder's followed by the name.
bool LiesInFolder(HANDLE folder, HANDLE entry, const wchar_t* name, size_t nameLength);
// The same for a folder whose place is known already.
bool LiesAt(FolderPlace& folder, HANDLE entry, const wchar_t* name, size_t nameLength);

// The folder name inside folder, made when missing (when make says so), opened without delete
// sharing and checked: a link there opened as itself (Windows) is removed as a link and the
// folder made afresh; one that stays, or resolves elsewhere, is refused with
// ERROR_CANT_RESOLVE_FILENAME; a file there with ERROR_ALREADY_EXISTS, as CreateDirectoryW says.
HANDLE OpenOrMakeFolder(HANDLE folder, const wchar_t* name, size_t nameLength, bool make, DWORD& error);

// A new, empty file name inside folder, open for writing, never one reached through a link nor
// an existing file with other names (hard links): such a file, or a link at the name, is deleted
// first (its name only) and the file made afresh; a plain file of one name is cut to zero length.
// INVALID_HANDLE_VALUE with error when the name cannot be written (in use, read-only, a link
// that stays).
HANDLE CreateFileInFolder(HANDLE folder, const wchar_t* name, size_t nameLength, DWORD& error);

// Deletes the file or link name inside folder, its name only and only when it lies there.
bool DeleteFileInFolder(HANDLE folder, const wchar_t* name, size_t nameLength);

// Marks an open entry for deletion when its last handle closes.
bool DeleteByHandle(HANDLE handle);

// Renames the open entry (opened with DELETE access) to name inside folder, never over an
// existing entry: the new name is reached through the folder's handle, like every other. 0, or
// the system error code.
DWORD MoveEntryInto(HANDLE entry, HANDLE folder, const wchar_t* name, size_t nameLength);

// Walks a relative path ('/' or '\' separators) from folder down to the folder of its last
// name, opening (or making, when make says so) each folder on the way with OpenOrMakeFolder;
// returns that folder (folder itself, duplicated, when the path has one name) and where the last
// name starts. On failure failedEnd is where the name of the folder that failed ends.
HANDLE OpenFoldersOf(HANDLE folder, const wchar_t* relative, bool make, size_t& nameStart, size_t& failedEnd,
                     DWORD& error);
