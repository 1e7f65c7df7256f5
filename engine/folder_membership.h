#pragma once

#include <cstddef>

// Whether a path recorded by an earlier installation (an uninstall entry's values, a shortcut's
// target) belongs to this install directory. Both sides are made absolute and compared the way
// the file system compares names: '/' and '\' alike, trailing separators and "." and ".." resolved,
// letters in any case.

// True when a and b name the same folder.
bool IsSameFolder(const wchar_t* a, const wchar_t* b);

// True when path lies below folder (not the folder itself).
bool LiesInFolder(const wchar_t* path, const wchar_t* folder);

// The folder of a command's program: the text inside a leading pair of quotes, else the whole
// command, up to its last '\' or '/'. False, with an empty result, when there is none or it does
// not fit outUnits.
bool ProgramFolderOfCommand(const wchar_t* command, wchar_t* out, size_t outUnits);
