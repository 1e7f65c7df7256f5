#pragma once

#include <cstddef>

// Room for a shell folder's path (at most MAX_PATH - 1 units) with the quick-launch folder's units
// below it, and the terminator.
constexpr size_t kSpecialFolderUnits = 259 + 41 + 1;

// The file-system path of a shell folder (a CSIDL_ value) into out. False, with an empty result,
// when the location or its path cannot be obtained or does not fit outUnits. For CSIDL_APPDATA
// the per-user quick-launch folder is given instead: "\Microsoft\Internet Explorer\Quick Launch"
// below it.
bool SpecialFolderPath(int csidl, wchar_t* out, size_t outUnits);
