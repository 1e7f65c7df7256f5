#pragma once

// Window properties by which other programs find the installer's windows; each holds the
// window's own handle. The message numbers are in skin/SkinIds.h.
extern const wchar_t kWelcomeWindowProperty[];
extern const wchar_t kMessageDialogProperty[];
