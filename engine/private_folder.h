#pragma once

#include <windows.h>

#include <cstddef>

// A folder of the installer's own in a place other programs of the user can write (the user's
// temporary folder): a random name, made new (never an existing one) with a protected access
// list that only SYSTEM and the Administrators, and the current user when the process is not
// elevated, may use. Nothing is inherited from the parent.

// Makes parent\<prefix><32 random hex digits>; the full path into out. False when the name is
// taken, the folder cannot be made, or the path does not fit.
bool CreatePrivateFolder(const wchar_t* parent, const wchar_t* prefix, wchar_t* out, size_t outUnits);

// Makes the folder at exactly path with that access list; false when it exists already.
bool CreatePrivateFolderAt(const wchar_t* path);

// The access list's text (security descriptor definition language) the folder is made with, for
// an elevated process or not (then with the current user's entry).
bool PrivateFolderSddl(bool elevated, wchar_t* out, size_t outUnits);
