#pragma once

#include <windows.h>

#include <cstddef>
#include <cstdint>

#include "engine/install_outcome.h"

// The message the progress window shows when the install did not complete: that it did not, how
// many files were not written, the likely cause read from the first one's error code and what to
// do about it, then the install directory. Pure, so the choice of words is tested directly.

// The cause's words for an error code; null when the code has none and is shown as a number.
const wchar_t* IncompleteInstallCause(DWORD error);

// False, leaving an empty text, when the message does not fit outUnits units.
bool ComposeIncompleteInstallText(const wchar_t* folder, uint32_t filesNotWritten, DWORD error, wchar_t* out,
                                  size_t outUnits);

// The message for an install stopped before its switch or undone after it (InstallStop,
// engine/install_outcome.h): what stood in the way (what, a relative path, or empty for a step),
// the likely cause and what to do, then the install directory. The installed version is as it was.
bool ComposeStoppedInstallText(const wchar_t* folder, InstallStop stop, const wchar_t* what, DWORD error,
                               wchar_t* out, size_t outUnits);

// Room for the message with any install directory, terminator included.
constexpr size_t kIncompleteInstallTextUnits = 2 * MAX_PATH + 128;
