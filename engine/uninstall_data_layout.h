#pragma once

#include <cstddef>

// The file that names an earlier installation: this program's "uninstall.dat" (832 bytes) or an
// Inno Setup "unins000.dat". Both begin with a 64-byte text field and a 128-byte application id.
constexpr size_t kUninstallDataSize = 832;
constexpr size_t kNameFieldSize = 64;
constexpr size_t kIdFieldSize = 128;
constexpr size_t kDataSlotSize = 128;

struct PreviousInstallFields {
    char name[kNameFieldSize];  // first field, up to its first NUL, at most 63 bytes (code page 936)
    char id[kIdFieldSize];      // application id, up to its first NUL, at most 127 bytes
};

// Reads the two fields from the first bytes of a file. Fewer than 192 bytes give empty fields.
PreviousInstallFields ParsePreviousInstallHeader(const char* bytes, size_t size);

// A field that may name a file or key: not empty and without separators or "..".
bool IsPlainName(const wchar_t* name);
