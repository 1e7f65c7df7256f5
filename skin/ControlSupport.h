// What the owner-painted controls share: painting a prepared surface and the click notification.
#pragma once

#include <windows.h>

#include "skin/Surface.h"
#include "winui/MessageMap.h"

namespace skin {

// Tells the parent about a click: WM_LBUTTONUP posted with wParam 0 and lParam the control id.
void NotifyClick(HWND control, UINT controlId);

// The parent's map entry for that notification: bool OnClick(UINT controlId). A release of the
// mouse over the parent itself (wParam holds its key flags) is no click and is declined.
template <class Owner, auto Handler>
constexpr winui::MessageEntry<Owner> ClickEntry() {
    return {WM_LBUTTONUP, nullptr, [](Owner& owner, WPARAM wParam, LPARAM lParam) {
                if (wParam != 0) return winui::Declined();
                return winui::Invoke(owner, Handler, static_cast<UINT>(lParam)) ? winui::Handled() : winui::Declined();
            }};
}

void SetHandCursor();

// A press on a control keeps the pointer's buttons with it until the release, so a press that
// ends over another control clicks neither.
void BeginPress(HWND control);
// Ends the press; true when the release at `release` (client coordinates) lies on the control and
// so counts as a click.
bool EndPress(HWND control, POINT release);

// Paints `surface` to the control at once, inside BeginPaint/EndPaint so a pending WM_PAINT is
// satisfied too; keyed leaves out the white key.
void PaintSurface(HWND control, PAINTSTRUCT& record, const Surface& surface, bool keyed);

// The control's client size.
SIZE ClientSize(HWND control);

}  // namespace skin
