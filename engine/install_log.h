#pragma once

#include <cstdint>

// The install log: a narrow (code page 936) text file in the Windows folder, CR LF line ends,
// opened shared and closed by every write. Nothing in the program reads it; a log that cannot
// be written is silently passed over.
extern const wchar_t kInstallLogPath[];

// Appends "<folder>   <code>" for a folder that could not be created.
void WriteFolderErrorLine(const wchar_t* folder, int32_t code);
