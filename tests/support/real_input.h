#pragma once

// The display's real keyboard and pointer, driven by xdotool (a Unix program that Wine starts):
// the key presses come through the X server and Wine's own input path, as a person's would.
#include <windows.h>

namespace e2e {

// Whether xdotool could be started at all.
bool RealInputAvailable();
// Presses and releases keys named as xdotool names them ("Return", "shift+Tab", "space"); several,
// separated by spaces, are pressed one after the other in that order.
bool PressRealKey(const char* keys);
// Types ASCII text as key presses, one after the other.
bool TypeRealText(const char* text);
// Moves the pointer to a screen point, so that the display hands its key presses to the window there.
bool MoveRealPointer(POINT screen);

}  // namespace e2e
