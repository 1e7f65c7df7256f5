#pragma once

#include <windows.h>

#include "wizard/wizard_messages.h"

// Other programs follow an interactive install by registering one of their windows with the
// welcome window; each is then posted the percentage shown (0 to 100) or kProgressCancelled.
// The list is changed on the welcome window's thread and walked from whichever wizard thread
// notifies, so one lock guards it. A window that finds no memory for its place is not listed.

// Lets the two registration messages through to an elevated welcome window from programs of
// lower integrity, and nothing else (clicks and dialog answers stay blocked from them). The
// filter function is looked up at run time; where it is missing there is nothing to let through.
using MessageFilterFn = BOOL(WINAPI*)(HWND, UINT, DWORD, PCHANGEFILTERSTRUCT);
void AllowObserverMessages(HWND welcome);
// The same with the filter function given (null: nothing done).
void AllowObserverMessages(HWND welcome, MessageFilterFn filter);

void RegisterProgressObserver(HWND observer);
void UnregisterProgressObserver(HWND observer);

// Posts the progress-notification message (wParam = value, lParam = 0) to every registered window in
// handle order. Posts to windows that are gone fail silently; their handles stay listed.
void NotifyProgressObservers(int value);
