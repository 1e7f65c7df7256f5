#pragma once

#include <cstddef>

constexpr size_t kWideInstallDirUnits = 520;
constexpr size_t kShortcutNameUnits = 200;

// The start-menu step: the all-users folder named after the product with its three shortcuts
// (product "-e=4", network repair tool, uninstaller). Existing shortcuts are overwritten.
void CreateStartMenuShortcuts();

// The desktop and taskbar shortcuts step: replaces the quick-launch shortcut (unpinning an old
// one first), pins it before Windows 10, rewrites the pinned-taskbar file, and replaces the
// all-users desktop shortcut.
void CreateDesktopAndTaskbarShortcuts();

// Pinning is attempted when the version is unknown or older than Windows 10.
bool ShouldPinToTaskbar(bool versionKnown, unsigned majorVersion);
