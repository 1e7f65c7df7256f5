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

// The installer keeps every key in the 32-bit registry view (Wow6432Node of 64-bit Windows), on
// both builds: the registry helpers read and prepare that view unless told otherwise.
constexpr REGSAM kInstallerView = KEY_WOW64_32KEY;
constexpr REGSAM kView64 = KEY_WOW64_64KEY;
// The test process's own view: where the shell of a program of its bitness reads its verbs.
constexpr REGSAM kOwnView = 0;

std::optional<std::wstring> ReadRegistryString(HKEY root, const std::wstring& key, const std::wstring& value,
                                               REGSAM view = kInstallerView);
std::vector<std::wstring> RegistryValueNames(HKEY root, const std::wstring& key, REGSAM view = kInstallerView);
std::vector<std::wstring> RegistrySubkeys(HKEY root, const std::wstring& key, REGSAM view = kInstallerView);
bool RegistryKeyExists(HKEY root, const std::wstring& key, REGSAM view = kInstallerView);
void DeleteRegistryTree(HKEY root, const std::wstring& key, REGSAM view = kInstallerView);
void DeleteRegistryValue(HKEY root, const std::wstring& key, const std::wstring& value, REGSAM view = kInstallerView);
void SetRegistryString(HKEY root, const std::wstring& key, const std::wstring& value, const std::wstring& data,
                       REGSAM view = kInstallerView);

struct Shortcut {
    bool loaded = false;
    std::wstring target, arguments, workingDir;
    int showCmd = 0;
};
Shortcut ReadShortcut(const fs::path& link);
// A shell link to target at link, as another installer would leave one; false when not written.
bool WriteShortcut(const fs::path& link, const fs::path& target);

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
