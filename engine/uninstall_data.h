#pragma once

#include <cstddef>

#include "engine/uninstall_data_layout.h"

// The kUninstallDataSize bytes of "uninstall.dat" for this edition: "<shortcutName>.lnk", displayName, and the
// uninstall-data strings, each NUL-padded. A text too long for its field leaves the field empty.
// Returns the byte count written to out, or 0 (nothing written) when outSize is less than that.
size_t BuildUninstallData(char* out, size_t outSize);

// Install-job steps, over the wide install directory ('\' separators, shorter than kInstallDirSize; a
// longer one is passed over).
void CleanPreviousRegistration(const wchar_t* wideInstallDir);
void WriteUninstallData(const wchar_t* wideInstallDir);
// Deletes the all-users desktop shortcuts named by the previous-installation file in the wide
// final form of the install directory.
void RemoveStaleShortcuts(const wchar_t* wideFinalDir);

// Deletes HKLM\...\Uninstall\<id> and then <id>_is1 (keys with subkeys stay). An id longer than a
// key name may be names no key and is passed over.
void RemoveUninstallKeys(const wchar_t* id);
