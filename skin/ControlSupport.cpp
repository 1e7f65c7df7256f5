/*
 * Lets owner-painted controls follow a press, report a click and paint a prepared surface;
 * BeginPress takes the mouse capture, and EndPress drops it and judges the release point.
 */
#include "skin/ControlSupport.h"

#include "base/handles.h"

namespace skin {

// Posted, so the control does not wait for the parent's handler.
void NotifyClick(HWND control, UINT controlId) {
    PostMessageA(GetParent(control), WM_LBUTTONUP, 0, static_cast<LPARAM>(controlId));
}

void SetHandCursor() { SetCursor(LoadCursorW(nullptr, IDC_HAND)); }

void BeginPress(HWND control) { SetCapture(control); }

bool EndPress(HWND control, POINT release) {
    if (GetCapture() == control) ReleaseCapture();
    RECT client = {};
    GetClientRect(control, &client);
    // The capture brings releases from outside here too. PtInRect leaves out the right and bottom
    // edges: x = 80 misses an 80-pixel-wide control.
    return PtInRect(&client, release) != FALSE;
}

void PaintSurface(HWND control, PAINTSTRUCT& record, const Surface& surface, bool keyed) {
    const PaintScope paint(control, record);
    // The window DC, not the paint DC: a direct repaint has no update region to draw into.
    const WindowDc dc(control);
    if (!dc) return;
    if (keyed) {
        surface.KeyedCopyTo(dc.Get());
    } else {
        surface.CopyTo(dc.Get());
    }
}

SIZE ClientSize(HWND control) {
    RECT client = {};
    GetClientRect(control, &client);
    return SIZE{client.right - client.left, client.bottom - client.top};
}

}  // namespace skin
