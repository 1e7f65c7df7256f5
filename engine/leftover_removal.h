#pragma once

// What a finished switch could not delete yet (a running program's moved-aside image): asked to
// go at the next restart, by its full path. A removal at restart runs with the system's rights
// and follows the path as it then is: it is asked for only when nobody but administrators (and
// the system) can change the install folder or any folder above it, so that nobody can put a
// link on the way meanwhile.

// True when, from the install folder up to its drive's root, only administrators and the system
// may rename, delete or re-permission a folder on the way or what it holds, and add entries to
// the install folder.
bool OnlyAdministratorsCanChange(const wchar_t* installDir);

// Schedules every entry of the work folder workName in installDir, then the folder itself, for
// deletion at the next restart (deepest first); false when the folders on the way may be
// changed by others, or any request is refused.
bool ScheduleRemovalAtRestart(const wchar_t* installDir, const wchar_t* workName);
