/*
 * Centres a window on a reference rectangle and keeps it inside an allowed area. The arithmetic
 * works on plain rectangles, and the work area comes through an interface, so both can run without
 * real windows. CenterWindow gathers the rectangles: a child is placed within its parent's client
 * area, other windows on their owner or the nearest monitor.
 */
#include "winui/WindowCentering.h"

namespace winui {

POINT CenteredPosition(const RECT& window, const RECT* reference, const RECT& area) {
    const RECT& centre = reference ? *reference : area;
    const LONG width = window.right - window.left;
    const LONG height = window.bottom - window.top;
    POINT position = {(centre.left + centre.right) / 2 - width / 2, (centre.top + centre.bottom) / 2 - height / 2};
    // The right and bottom limits come first so that left and top win for a window larger than the
    // area: 1200 wide in 0..1000 gives -200, then 0, and the top left corner stays in view.
    if (position.x + width > area.right) position.x = area.right - width;
    if (position.y + height > area.bottom) position.y = area.bottom - height;
    if (position.x < area.left) position.x = area.left;
    if (position.y < area.top) position.y = area.top;
    return position;
}

POINT CenteredPositionOn(const RECT& window, const RECT* reference, const WorkAreas& areas) {
    // Without a reference, the window's present place decides which monitor is used.
    const RECT area = areas.NearestTo(reference ? *reference : window);
    return CenteredPosition(window, reference, area);
}

namespace {

class SystemWorkAreas : public WorkAreas {
public:
    RECT NearestTo(const RECT& rect) const override {
        MONITORINFO monitor = {};
        monitor.cbSize = sizeof(monitor);
        if (!GetMonitorInfoW(MonitorFromRect(&rect, MONITOR_DEFAULTTONEAREST), &monitor)) {
            // Falls back to the primary monitor's work area.
            SystemParametersInfoW(SPI_GETWORKAREA, 0, &monitor.rcWork, 0);
        }
        return monitor.rcWork;
    }
};

}  // namespace

static bool CenterChild(HWND window, HWND parent) {
    RECT own = {};
    RECT client = {};
    if (!GetWindowRect(window, &own) || !GetClientRect(parent, &client)) return false;
    // A child's position is relative to the parent's client area, so the client rectangle serves
    // as both centre and limit. The screen coordinates in `own` supply only the size.
    const POINT position = CenteredPosition(own, &client, client);
    return SetWindowPos(window, nullptr, position.x, position.y, 0, 0,
                        SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE) != FALSE;
}

bool CenterWindow(HWND window, HWND reference) {
    const LONG_PTR style = GetWindowLongPtrW(window, GWL_STYLE);
    if (style & WS_CHILD) return CenterChild(window, reference ? reference : GetParent(window));

    if (!reference) reference = GetWindow(window, GW_OWNER);
    if (reference) {
        const LONG_PTR referenceStyle = GetWindowLongPtrW(reference, GWL_STYLE);
        // A hidden or minimized reference has no useful place on screen, so the work area is used
        // instead.
        if (!(referenceStyle & WS_VISIBLE) || (referenceStyle & WS_MINIMIZE)) reference = nullptr;
    }
    RECT own = {};
    RECT referenceRect = {};
    if (!GetWindowRect(window, &own)) return false;
    if (reference && !GetWindowRect(reference, &referenceRect)) reference = nullptr;
    const POINT position = CenteredPositionOn(own, reference ? &referenceRect : nullptr, SystemWorkAreas());
    return SetWindowPos(window, nullptr, position.x, position.y, 0, 0,
                        SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE) != FALSE;
}

}  // namespace winui
