#pragma once

#include <windows.h>

#include "wizard/display_path_rules.h"

// The install directory as the welcome window shows it: at most 300 pixels wide, hiding folder
// levels before the last component behind "\...\", then the middle of a long last component
// (the rules are in display_path_rules.h).
constexpr LONG kDisplayPathMaxWidth = 300;

struct DisplayPath {
    wchar_t text[kDisplayPathUnits];
    SIZE extent;  // measured with the 12-pixel face
};

// installDir, converted and shortened until it fits, measured on window's device context.
void ComputeDisplayPath(HWND window, const char* installDir, DisplayPath& path);

// Shortens `text` (kDisplayPathUnits units) until it is at most maxWidth pixels wide in the font
// selected into dc: folder levels before the last component first, then the last component's
// middle. Gives the extent of the result.
SIZE CompactPathToWidth(HDC dc, wchar_t* text, LONG maxWidth);

// A path inside a message: shortened to one line of the message dialog's text (its font, 240
// pixels), so that the label does not break it mid-name and cut it off.
constexpr LONG kMessageLineWidth = 240;
void CompactPathForMessage(wchar_t* text);
