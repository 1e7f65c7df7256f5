#pragma once

#include <string>

// The file-system path of a shell folder (a CSIDL_ value); empty when the location or its path
// cannot be obtained. For CSIDL_APPDATA the per-user quick-launch folder is returned instead:
// "\Microsoft\Internet Explorer\Quick Launch" below it.
std::wstring SpecialFolderPath(int csidl);
