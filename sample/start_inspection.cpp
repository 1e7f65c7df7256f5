/*
 * Takes a snapshot for tests when the program starts. InspectOnStart reads the output folder from
 * the environment, builds both output names from the program's own file name, copies the log, and
 * then walks the program's folder recursively for files that refuse an exclusive open. The
 * findings gather in one string that is written in a single step at the end. Failures are silent:
 * output is missing or shorter, and the program carries on.
 */
#include "start_inspection.h"

#include <windows.h>

#include <string>

#include "base/handles.h"

namespace {

std::wstring OwnPath() {
    std::wstring path(32768, L'\0');
    const DWORD length = GetModuleFileNameW(nullptr, &path[0], DWORD(path.size()));
    // A result as large as the buffer means a path cut short. That and a failure (0) both give an
    // empty path, at which InspectOnStart stops because it finds no slash.
    path.resize(length < path.size() ? length : 0);
    return path;
}

// A file nobody else holds open can be opened with no sharing at all.
bool HeldOpen(const std::wstring& path) {
    ScopedHandle file(CreateFileW(path.c_str(), GENERIC_READ, 0, nullptr, OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr));
    // Other failures, such as denied access, do not count as held open.
    return !file.IsValid() && GetLastError() == ERROR_SHARING_VIOLATION;
}

void ListHeldOpen(const std::wstring& folder, const std::wstring& relative, const std::wstring& own, std::string& out) {
    WIN32_FIND_DATAW entry;
    ScopedFindHandle listing(FindFirstFileW((folder + L"\\*").c_str(), &entry));
    if (!listing.IsValid()) return;
    do {
        const std::wstring name = entry.cFileName;
        // Following these two would walk the same folder again and climb out into the parent.
        if (name == L"." || name == L"..") continue;
        const std::wstring path = folder + L"\\" + name;
        const std::wstring shown = relative.empty() ? name : relative + L"/" + name;
        if (entry.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) {
            ListHeldOpen(path, shown, own, out);
        } else if (lstrcmpiW(path.c_str(), own.c_str()) != 0 && HeldOpen(path)) {
            char narrow[MAX_PATH * 3];
            const int length =
                WideCharToMultiByte(CP_UTF8, 0, shown.c_str(), -1, narrow, int(sizeof narrow), nullptr, nullptr);
            if (length > 0) out += std::string(narrow) + "\n";
        }
    } while (FindNextFileW(listing.Get(), &entry));
}

void WriteWhole(const std::wstring& path, const std::string& bytes) {
    ScopedHandle file(CreateFileW(path.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, FILE_ATTRIBUTE_NORMAL, nullptr));
    if (!file.IsValid()) return;
    DWORD written = 0;
    WriteFile(file.Get(), bytes.data(), DWORD(bytes.size()), &written, nullptr);
}

}  // namespace

void InspectOnStart() {
    wchar_t folder[MAX_PATH];
    const DWORD length = GetEnvironmentVariableW(L"VEMTAR_SAMPLE_INSPECT", folder, MAX_PATH);
    if (length == 0 || length >= MAX_PATH) return;
    const std::wstring own = OwnPath();
    const size_t slash = own.find_last_of(L"\\/");
    if (slash == std::wstring::npos) return;
    // With the folder D:\out and the program C:\App\a.exe, the outputs are D:\out\a.exe.log and
    // D:\out\a.exe.busy.
    const std::wstring base = std::wstring(folder) + L"\\" + own.substr(slash + 1);

    CopyFileW(L"C:\\Windows\\install.log", (base + L".log").c_str(), FALSE);
    std::string held;
    ListHeldOpen(own.substr(0, slash), L"", own, held);
    WriteWhole(base + L".busy", held);
}
