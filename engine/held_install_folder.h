#pragma once

#include <windows.h>

#include "engine/install_dir_check.h"

// The install folder itself, opened once and held, without delete sharing, until the process
// ends: nobody can rename it, delete it or put a link in its place while the job works in it,
// and every file the job creates or deletes inside is reached through this handle
// (engine/folder_entries.h), never by resolving its path again.

// Makes the folder (and the folders above it that are missing, from below the drive's or the
// share's root) and holds it. dir is the full form the judge accepted (engine/install_dir_judge.h).
// Refused with DirVerdict::Link when the folder or any folder above it is a link (a junction, a
// directory link, a Unix link under Wine): the held handle's final path must be dir itself at
// every level. DirVerdict::CannotBeMade when it cannot be made or opened. A folder held before
// is let go first.
DirVerdict HoldInstallFolder(const char* dir);

// Lets the held folder go; when HoldInstallFolder made it and it is still empty it is removed
// again: a check after the hold that refuses the install (the wizard's free space) leaves
// nothing behind.
void LetGoOfInstallFolder();

// The held folder; null when none is held.
HANDLE HeldInstallFolder();

// True when the held folder is the one HoldInstallFolder was given dir for (any separators,
// a trailing one or not).
bool HoldsInstallFolder(const char* dir);

// Any existing folder opened the same way, as itself and held without delete sharing by the
// returned handle (the caller's to close): INVALID_HANDLE_VALUE when it is missing, or when it or
// a folder above it is a link. The per-user shortcut folders are opened so.
HANDLE OpenRealFolder(const wchar_t* path);
