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

// The held folder; null when none is held.
HANDLE HeldInstallFolder();

// True when the held folder is the one HoldInstallFolder was given dir for (any separators,
// a trailing one or not).
bool HoldsInstallFolder(const char* dir);
