#pragma once

#include <cstddef>
#include <string>

// The file that names an earlier installation: this program's "uninstall.dat" (832 bytes) or an
// Inno Setup "unins000.dat". Both begin with a 64-byte text field and a 128-byte application id.
constexpr size_t kUninstallDataSize = 832;
constexpr size_t kNameFieldSize = 64;
constexpr size_t kIdFieldSize = 128;
constexpr size_t kDataSlotSize = 128;

struct PreviousInstallFields {
    std::string name;  // first field, up to its first NUL, at most 63 bytes (code page 936)
    std::string id;    // application id, up to its first NUL, at most 127 bytes
};

// Reads the two fields from the first bytes of a file. Fewer than 192 bytes give empty fields.
PreviousInstallFields ParsePreviousInstallHeader(const char* bytes, size_t size);

// The 832 bytes of "uninstall.dat" for this edition: "<shortcutName>.lnk", displayName, and the
// uninstall-data strings, each NUL-padded. A text too long for its field leaves the field empty.
std::string BuildUninstallData();

// A field that may name a file or key: not empty and without separators or "..".
bool IsPlainName(const std::wstring& name);

// Install-job steps, over the wide install directory ('\' separators).
void CleanPreviousRegistration(const wchar_t* wideInstallDir);
void WriteUninstallData(const wchar_t* wideInstallDir);
// Deletes the all-users desktop shortcuts named by the previous-installation file.
void RemoveStaleShortcuts();

// Deletes HKLM\...\Uninstall\<id> and then <id>_is1 (keys with subkeys stay).
void RemoveUninstallKeys(const wchar_t* id);
