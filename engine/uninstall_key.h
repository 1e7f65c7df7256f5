#pragma once

// The system's list of installed programs (under HKEY_LOCAL_MACHINE); each entry is a subkey of it.
inline constexpr wchar_t kUninstallRoot[] = L"SOFTWARE\\Microsoft\\Windows\\CurrentVersion\\Uninstall\\";
