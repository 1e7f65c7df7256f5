// Centring a window over a reference window or the work area, then pushing it back inside the
// work area.
#pragma once

#include <windows.h>

namespace winui {

// Where a window of `window`'s size goes: centred on `reference` when given (null: on `area`),
// then moved so that it lies inside `area`, right and bottom edges first, then left and top.
POINT CenteredPosition(const RECT& window, const RECT* reference, const RECT& area);

// The monitors' work areas. The system's answer comes from the monitor functions; tests give
// monitors of their own.
class WorkAreas {
public:
    // The work area of the monitor that `rect` (screen coordinates) lies on, or is nearest to.
    virtual RECT NearestTo(const RECT& rect) const = 0;

protected:
    ~WorkAreas() = default;
};

// Where a top-level window whose screen rectangle is `window` goes: centred on `reference` when
// given, inside the work area of the reference's monitor; without one, centred in the work area of
// the window's own monitor. The reference's monitor counts because a window is usually moved to
// (0, 0) just before it is centred: its own monitor would always be the primary one.
POINT CenteredPositionOn(const RECT& window, const RECT* reference, const WorkAreas& areas);

// Centres `window` over `reference` (null: its owner, or for a child its parent's client area).
// A reference that is hidden or minimised counts as none: the window is then centred in the
// work area of the monitor nearest to it; otherwise it stays inside the reference's monitor.
bool CenterWindow(HWND window, HWND reference = nullptr);

}  // namespace winui
