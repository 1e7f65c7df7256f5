#pragma once

#include <windows.h>

#include "wizard/display_path_rules.h"

// The install directory as the welcome window shows it: at most 300 pixels wide, hiding folder
// levels before the last component behind "\...\" (the rule is in display_path_rules.h).
constexpr LONG kDisplayPathMaxWidth = 300;

struct DisplayPath {
    wchar_t text[kDisplayPathUnits];
    SIZE extent;  // measured with the 12-pixel face
};

// installDir, converted and shortened until it fits, measured on window's device context.
void ComputeDisplayPath(HWND window, const char* installDir, DisplayPath& path);
