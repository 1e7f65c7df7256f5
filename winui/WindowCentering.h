// Centring a window over a reference window or the work area, then pushing it back inside the
// work area.
#pragma once

#include <windows.h>

namespace winui {

// Where a window of `window`'s size goes: centred on `reference` when given (null: on `area`),
// then moved so that it lies inside `area`, right and bottom edges first, then left and top.
POINT CenteredPosition(const RECT& window, const RECT* reference, const RECT& area);

// Centres `window` over `reference` (null: its owner, or for a child its parent's client area).
// A reference that is hidden or minimised counts as none: the window is then centred in the
// work area of the monitor nearest to it.
bool CenterWindow(HWND window, HWND reference = nullptr);

}  // namespace winui
