#pragma once

#include <cstddef>

constexpr size_t kShortcutNameUnits = 200;

// The shortcut steps over the wide final form of the install directory. Without an argument
// they take gInstallSettings.installDir, in final form as the install job leaves it.

// The start-menu step: the all-users folder named after the product with its three shortcuts
// (product "-e=4", network repair tool, uninstaller). Existing shortcuts are overwritten.
void CreateStartMenuShortcuts(const wchar_t* wideFinalDir);
void CreateStartMenuShortcuts();

// The desktop and taskbar shortcuts step: replaces the quick-launch shortcut (unpinning an old
// one first), pins it before Windows 10, rewrites the pinned-taskbar file, and replaces the
// all-users desktop shortcut.
void CreateDesktopAndTaskbarShortcuts(const wchar_t* wideFinalDir);
void CreateDesktopAndTaskbarShortcuts();

// Pinning is attempted when the version is unknown or older than Windows 10.
bool ShouldPinToTaskbar(bool versionKnown, unsigned majorVersion);
