#pragma once

// Reads back what an install left in the registry, the shell folders, the install log and the
// sample edition's trace file, through the same Windows APIs the installer uses.
#include <windows.h>

#include <filesystem>
#include <optional>
#include <string>
#include <vector>

namespace e2e {

namespace fs = std::filesystem;

std::optional<std::wstring> ReadRegistryString(HKEY root, const std::wstring& key, const std::wstring& value);
std::vector<std::wstring> RegistryValueNames(HKEY root, const std::wstring& key);
std::vector<std::wstring> RegistrySubkeys(HKEY root, const std::wstring& key);
bool RegistryKeyExists(HKEY root, const std::wstring& key);
void DeleteRegistryTree(HKEY root, const std::wstring& key);
void DeleteRegistryValue(HKEY root, const std::wstring& key, const std::wstring& value);
void SetRegistryString(HKEY root, const std::wstring& key, const std::wstring& value, const std::wstring& data);

struct Shortcut {
    bool loaded = false;
    std::wstring target, arguments, workingDir;
    int showCmd = 0;
};
Shortcut ReadShortcut(const fs::path& link);

fs::path SpecialFolder(int csidl);

// Lines of a code-page-936 text file with CR LF line ends, converted to UTF-16. Fails the test on
// a bare LF.
std::vector<std::wstring> ReadCrLfLines(const fs::path& file);

struct TraceLine {
    std::wstring program, commandLine, currentDir;
};
std::vector<TraceLine> ReadTrace(const fs::path& file);

// Files (not folders) directly inside a folder, by name.
std::vector<std::wstring> FileNamesIn(const fs::path& folder);

}  // namespace e2e
