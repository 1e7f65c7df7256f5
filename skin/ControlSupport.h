// What the owner-painted controls share: painting a prepared surface and the click notification.
#pragma once

#include <windows.h>

#include "skin/Surface.h"

namespace skin {

// Tells the parent about a click: WM_LBUTTONUP posted with wParam 0 and lParam the control id.
void NotifyClick(HWND control, UINT controlId);

void SetHandCursor();

// A press on a control keeps the pointer's buttons with it until the release, so a press that
// ends over another control clicks neither.
void BeginPress(HWND control);
// Ends the press; true when the release at `lParam` (client coordinates, as WM_LBUTTONUP gives
// them) lies on the control and so counts as a click.
bool EndPress(HWND control, LPARAM lParam);

// Paints `surface` to the control at once, inside BeginPaint/EndPaint so a pending WM_PAINT is
// satisfied too; keyed leaves out the white key.
void PaintSurface(HWND control, PAINTSTRUCT& record, const Surface& surface, bool keyed);

// The control's client size.
SIZE ClientSize(HWND control);

}  // namespace skin
