#pragma once

#include <windows.h>

#include <cstddef>

// Paths handed to the shell link are plain Win32 paths: at most MAX_PATH - 1 characters.
constexpr size_t kShellPathUnits = 260;

// Writes (or overwrites) the shortcut file linkPath to target: arguments when not null, the
// target's folder as working directory, shown normally, the target's own icon. COM is
// initialised for the call, so any thread may use it. Failures leave the shortcut missing.
void WriteShellLink(const wchar_t* target, const wchar_t* linkPath, const wchar_t* arguments);

// The same shortcut written as the file name inside the open folder, through the folder's
// handle (engine/folder_entries.h): the shell link is saved into memory and its bytes written by
// the installer, so a link put in the folder's place after it was opened is never followed.
void WriteShellLinkInFolder(const wchar_t* target, HANDLE folder, const wchar_t* name, const wchar_t* arguments);

// The target up to (not including) its last backslash; the whole target when it has none.
// False, with an empty result, when the target does not fit in outUnits.
bool WorkingDirectoryOf(const wchar_t* target, wchar_t* out, size_t outUnits);

// The target path of the shortcut file linkPath into out; false, with an empty result, when the
// file is no shell link, has no target path or it does not fit outUnits. COM is initialised for
// the call.
bool ReadShellLinkTarget(const wchar_t* linkPath, wchar_t* out, size_t outUnits);
