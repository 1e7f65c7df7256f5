#pragma once

#include <windows.h>

// "HKCR", "HKCU", "HKLM", "HKU" or "HKCC", compared byte for byte; any other text is
// HKEY_LOCAL_MACHINE.
HKEY RootKeyForHive(const char* hiveName);

// Creates or opens keyPath below the hive's root (in the 32-bit registry view) and sets one
// REG_SZ value. Every call leaves its lines in the install log: the failures, then the data (a
// data line longer than the log's line buffer is passed over; registration data always fits) and
// its length. A failure is only logged; the result is always true.
bool WriteRegistryValue(const char* hiveName, const wchar_t* keyPath, const wchar_t* valueName, const wchar_t* data);
// The same, returning the error code of the create or set call that failed (ERROR_SUCCESS when
// the value was written).
LONG WriteRegistryValueCounted(const char* hiveName, const wchar_t* keyPath, const wchar_t* valueName,
                               const wchar_t* data);
