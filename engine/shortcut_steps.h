#pragma once

#include <cstddef>
#include <initializer_list>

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

// Joins parts into out; false, with an empty result, when the whole would not fit in outUnits.
bool JoinPath(wchar_t* out, size_t outUnits, std::initializer_list<const wchar_t*> parts);
