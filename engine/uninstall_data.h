#pragma once

#include <string>

#include "engine/uninstall_data_layout.h"

// The 832 bytes of "uninstall.dat" for this edition: "<shortcutName>.lnk", displayName, and the
// uninstall-data strings, each NUL-padded. A text too long for its field leaves the field empty.
std::string BuildUninstallData();

// Install-job steps, over the wide install directory ('\' separators).
void CleanPreviousRegistration(const wchar_t* wideInstallDir);
void WriteUninstallData(const wchar_t* wideInstallDir);
// Deletes the all-users desktop shortcuts named by the previous-installation file.
void RemoveStaleShortcuts();

// Deletes HKLM\...\Uninstall\<id> and then <id>_is1 (keys with subkeys stay).
void RemoveUninstallKeys(const wchar_t* id);
