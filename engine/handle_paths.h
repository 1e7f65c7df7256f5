#pragma once

#include <windows.h>

#include <cstddef>

// What an open handle really is, asked of the handle rather than of a path that anyone who can
// write to a folder on the way may re-point between two calls.

// The longest path the wide file functions accept, with its terminator.
constexpr size_t kLongPathUnits = 32768;

// The path the system resolves the handle to ("\\?\C:\..." or "\\?\UNC\..."), every link on the
// way followed; false when it does not fit outUnits or cannot be asked.
bool FinalPathOf(HANDLE handle, wchar_t* out, size_t outUnits);

// The handle's path below the root of its volume ("\folder\file"), every link on the way followed,
// at any length; false when it does not fit outUnits or cannot be asked.
bool VolumePathOf(HANDLE handle, wchar_t* out, size_t outUnits);

// True when an entry with these attributes and reparse tag is a link to another place: a
// name-surrogate tag (junctions, symbolic links) or a tag that reads 0 (what Wine reports for
// a Unix link). Other tags (a cloud client's placeholders, deduplicated files) are the files
// and folders they stand for. Pure.
bool CountsAsLink(DWORD attributes, DWORD reparseTag);

// CountsAsLink for an open handle; a handle that cannot say counts as a link.
bool IsLink(HANDLE handle);

// A path without its device prefix ("\\?\" or "\\.\", and "UNC\" back to "\\"), for
// comparing what a handle resolves to with the path it was opened by. Points into path or a
// shifted copy in out (outUnits).
const wchar_t* WithoutDevicePrefix(const wchar_t* path, wchar_t* out, size_t outUnits);

// True when the two paths name the same place, letters compared as the file system does.
bool SamePath(const wchar_t* a, const wchar_t* b);
