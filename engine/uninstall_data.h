#pragma once

#include <windows.h>

#include <cstddef>

#include "engine/uninstall_data_layout.h"

// The kUninstallDataSize bytes of "uninstall.dat" for this edition: "<shortcutName>.lnk", displayName, and the
// uninstall-data strings, each NUL-padded. A text too long for its field leaves the field empty.
// Returns the byte count written to out, or 0 (nothing written) when outSize is less than that.
size_t BuildUninstallData(char* out, size_t outSize);

// Install-job steps, over the wide install directory ('\' separators, shorter than kInstallDirSize; a
// longer one is passed over).
// The earlier installation's names, read from its file before anything changes.
PreviousInstallFields ReadPreviousInstall(const wchar_t* wideInstallDir);
void CleanPreviousRegistration(const wchar_t* wideInstallDir);
void CleanPreviousRegistration(const PreviousInstallFields& previous, const wchar_t* wideInstallDir);
// The keys CleanPreviousRegistration may delete, recorded as they are now.
class RegistrySnapshot;
bool RecordPreviousRegistration(RegistrySnapshot& snapshot, const PreviousInstallFields& previous);
// Writes a new uninstall.dat, logging as the step does. hadEarlier says an earlier one was there
// (moved aside by the switch, or still in place, then deleted first). 0 when it was written,
// else the system error code.
DWORD WriteUninstallData(const wchar_t* wideInstallDir, HANDLE installFolder, bool hadEarlier = false);
// Deletes the all-users desktop shortcuts named by the previous-installation file in the wide
// final form of the install directory. The file lies in a folder others may write to: an entry
// goes only when it is a shell link whose target lies in this install directory.
void RemoveStaleShortcuts(const wchar_t* wideFinalDir);

// Deletes HKLM\...\Uninstall\<id> and then <id>_is1 (keys with subkeys stay). Each goes only when
// its InstallLocation, or else the folder of its UninstallString's program, is installDir: the
// id comes from a file in the install directory and may name another product's entry. An id
// longer than a key name may be names no key and is passed over. keepPlainKey leaves <id> itself.
void RemoveUninstallKeys(const wchar_t* id, const wchar_t* installDir, bool keepPlainKey = false);
