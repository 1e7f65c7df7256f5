#pragma once

// The custom-install window's screen position, carried to the welcome window in the lParam of
// the back notice: x in the high word and y in the low word of the low 32 bits, both as signed
// 16-bit values, so that places left of or above the primary screen's origin come back intact.
#include <windows.h>

// Coordinates beyond the 16-bit range are clamped to it.
LPARAM PackBackPosition(int x, int y);
POINT UnpackBackPosition(LPARAM packed);
