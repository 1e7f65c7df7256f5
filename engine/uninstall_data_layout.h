#pragma once

#include <cstddef>

// The file that names an earlier installation: this program's "uninstall.dat" or an
// Inno Setup data file. Both begin with a text field and an application id of fixed sizes.
constexpr size_t kUninstallDataSize = 832;
// Its name in the install directory.
constexpr wchar_t kUninstallDataFileName[] = L"uninstall.dat";
constexpr size_t kUninstallDataFileNameLength = sizeof kUninstallDataFileName / sizeof kUninstallDataFileName[0] - 1;
constexpr size_t kNameFieldSize = 64;
constexpr size_t kIdFieldSize = 128;
constexpr size_t kDataSlotSize = 128;

struct PreviousInstallFields {
    char name[kNameFieldSize];  // first field, up to its first NUL, at most 63 bytes (code page 936)
    char id[kIdFieldSize];      // application id, up to its first NUL
};

// Reads the two fields from the first bytes of a file. Fewer bytes than both fields give empty fields.
PreviousInstallFields ParsePreviousInstallHeader(const char* bytes, size_t size);

// A field that may name a file or key: not empty and without separators or "..".
bool IsPlainName(const wchar_t* name);
