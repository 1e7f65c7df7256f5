#pragma once

// The wizard's protocol with other programs and between its own windows.
#include <windows.h>

// Window properties by which other programs find the installer's windows; each holds the
// window's own handle.
extern const wchar_t kWelcomeWindowProperty[];
extern const wchar_t kMessageDialogProperty[];

// Sent to the welcome window with a window handle in wParam: (un)registers a progress observer.
constexpr UINT kMsgObserverRegister = 11224;
constexpr UINT kMsgObserverUnregister = 11225;
// Posted to each observer: the percentage shown (0 to 100) in wParam, or kProgressCancelled.
constexpr UINT kMsgProgressNotify = 11226;
constexpr int kProgressCancelled = -100;

// The "shown" value (wParam) of a WM_SHOWWINDOW posted to the welcome window that brings it back
// from custom install; lParam then holds the place (wizard/back_position.h).
constexpr BOOL kShowBackMarker = 50000;

// Posted by the custom-install window to itself when typing or pasting into the path box went
// past its limit: the message is shown once the box has finished with the key or the paste.
constexpr UINT kMsgPathBoxFull = WM_APP + 0x60;
