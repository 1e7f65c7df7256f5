#pragma once

#include <windows.h>

#include "wizard/wizard_messages.h"

// Other programs follow an interactive install by registering one of their windows with the
// welcome window; each is then posted the percentage shown (0 to 100) or kProgressCancelled.
// The list is changed on the welcome window's thread and walked from whichever wizard thread
// notifies, so one lock guards it. A window that finds no memory for its place is not listed.

void RegisterProgressObserver(HWND observer);
void UnregisterProgressObserver(HWND observer);

// Posts the progress-notification message (wParam = value, lParam = 0) to every registered window in
// handle order. Posts to windows that are gone fail silently; their handles stay listed.
void NotifyProgressObservers(int value);
