// Set-up steps the skinned windows run when their dialog initialises, dragging, and the
// cut-corner shapes of the small windows.
#pragma once

#include <windows.h>

#include <array>
#include <initializer_list>

namespace skin {

using RegionPoints = std::array<POINT, 8>;

// Corners cut by `top` pixels at the top and `bottom` pixels at the bottom, clockwise from the
// left edge.
RegionPoints CutCornerPoints(int width, int height, int top, int bottom);
// The message and cancel-confirmation dialogs, 300x150.
RegionPoints DialogRegionPoints();
// The finish window, 306x93.
RegionPoints FinishRegionPoints();
// Gives `window` the polygon shape (WINDING), without redrawing.
bool ApplyRegion(HWND window, const RegionPoints& points);

// MoveWindow to (0, 0) at the given size.
void SetWindowSize(HWND window, int width, int height);
void AddLayeredStyle(HWND window);
// A taskbar button (with the window's icon) while the window shows, although its owner is a
// hidden window: the running install can be found and brought back from behind other windows.
void AddTaskbarButton(HWND window);
// The icon (kIconId) at the large and the small system sizes.
void SetWindowIcons(HWND window);
// `title` is code page 936 text.
void SetWindowTitle(HWND window, const char* title);

// Lets the system move the window as if its caption was grabbed; the caller leaves its
// WM_LBUTTONDOWN unhandled.
void BeginDrag(HWND window, LPARAM pressPosition);
void BeginDrag(HWND window, POINT pressPosition);

// Keyboard order: Tab visits the controls in the order given (reading order), each made a tab stop.
void SetTabOrder(HWND dialog, std::initializer_list<HWND> controls);
// The control that has the focus once the dialog is up (after the dialog's own default choice).
void FocusOnOpen(HWND dialog, HWND control);
// Enter in a window whose Enter presses the focused control: presses it as a click would.
void PressFocusedControl(HWND dialog);

}  // namespace skin
