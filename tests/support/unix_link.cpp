#include "unix_link.h"

#include <windows.h>

#include <string>

namespace e2e {
namespace {

// Wine's own export: the Unix path of a Windows path, on the process heap.
std::string UnixPath(const std::filesystem::path& path) {
    using ToUnix = char*(CDECL*)(const wchar_t*);
    const auto toUnix = reinterpret_cast<ToUnix>(
        reinterpret_cast<void (*)()>(GetProcAddress(GetModuleHandleW(L"kernel32.dll"), "wine_get_unix_file_name")));
    if (!toUnix) return {};
    char* unixPath = toUnix(std::filesystem::absolute(path).c_str());
    if (!unixPath) return {};
    std::string result(unixPath);
    HeapFree(GetProcessHeap(), 0, unixPath);
    return result;
}

std::wstring Wide(const std::string& utf8) {
    const int units = MultiByteToWideChar(CP_UTF8, 0, utf8.c_str(), -1, nullptr, 0);
    std::wstring wide(size_t(units > 0 ? units : 1), L'\0');
    MultiByteToWideChar(CP_UTF8, 0, utf8.c_str(), -1, wide.data(), units);
    // The count from MultiByteToWideChar includes the terminator, which is dropped here.
    wide.resize(wide.size() - 1);
    return wide;
}

// Wine starts a Unix program without a handle to wait on: the caller waits for its effect.
bool StartUnixProgram(const std::wstring& commandLine) {
    // CreateProcessW may write into its command line, so it gets a writable copy.
    std::wstring command = commandLine;
    STARTUPINFOW startup = {};
    startup.cb = sizeof startup;
    PROCESS_INFORMATION process = {};
    if (!CreateProcessW(nullptr, command.data(), nullptr, nullptr, FALSE, 0, nullptr, nullptr, &startup, &process))
        return false;
    if (process.hThread) CloseHandle(process.hThread);
    if (process.hProcess) CloseHandle(process.hProcess);
    return true;
}

template <class Done>
bool WaitFor(Done done) {
    for (int i = 0; i < 1500; ++i) {  // up to 30 s on a busy machine
        if (done()) return true;
        Sleep(20);
    }
    return done();
}

std::wstring Quoted(const std::string& utf8) {
    return L"\"" + Wide(utf8) + L"\"";
}

}  // namespace

bool MakeUnixLink(const std::filesystem::path& link, const std::filesystem::path& target) {
    const std::string unixLink = UnixPath(link);
    const std::string unixTarget = UnixPath(target);
    if (unixLink.empty() || unixTarget.empty()) return false;
    // With -T, ln takes the last name as the link itself, even where a folder of that name exists,
    // instead of making the link inside it.
    if (!StartUnixProgram(L"\\\\?\\unix\\bin\\ln -sT " + Quoted(unixTarget) + L" " + Quoted(unixLink))) return false;
    return WaitFor([&] { return GetFileAttributesW(link.c_str()) != INVALID_FILE_ATTRIBUTES; });
}

bool RemoveUnixPath(const std::filesystem::path& path) {
    if (GetFileAttributesW(path.c_str()) == INVALID_FILE_ATTRIBUTES) return true;
    const std::string unixPath = UnixPath(path);
    if (unixPath.empty() || !StartUnixProgram(L"\\\\?\\unix\\bin\\rm -rf " + Quoted(unixPath))) return false;
    return WaitFor([&] { return GetFileAttributesW(path.c_str()) == INVALID_FILE_ATTRIBUTES; });
}

namespace {

// The prefix's own folder: drive C: is its drive_c, or dosdevices/c: inside it.
std::string PrefixFolder() {
    std::string drive = UnixPath(L"C:\\");
    while (!drive.empty() && drive.back() == '/') drive.pop_back();
    for (const char* tail : {"/dosdevices/c:", "/drive_c"}) {
        const std::string end(tail);
        if (drive.size() > end.size() && drive.compare(drive.size() - end.size(), end.size(), end) == 0)
            return drive.substr(0, drive.size() - end.size());
    }
    return std::string();
}

// A Unix folder as Windows programs name it.
std::wstring UnixFolderForWindows(std::wstring unixFolder) {
    for (wchar_t& c : unixFolder) c = c == L'/' ? L'\\' : c;
    return L"\\\\?\\unix" + unixFolder;
}

}  // namespace

bool MakeUncShare(const std::wstring& server, const std::wstring& share) {
    const std::string prefix = PrefixFolder();
    if (prefix.empty()) return false;
    const std::wstring folder = Wide(prefix) + L"/dosdevices/unc/" + server + L"/" + share;
    if (!StartUnixProgram(std::wstring(L"\\\\?\\unix\\bin\\mkdir -p \"") + folder + L"\"")) return false;
    const std::wstring shareFolder = L"\\\\" + server + L"\\" + share;
    return WaitFor([&] { return GetFileAttributesW(shareFolder.c_str()) != INVALID_FILE_ATTRIBUTES; });
}

bool RemoveUncShare(const std::wstring& server) {
    const std::string prefix = PrefixFolder();
    if (prefix.empty()) return false;
    const std::wstring servers = Wide(prefix) + L"/dosdevices/unc/" + server;
    const std::wstring serversWin = UnixFolderForWindows(servers);
    if (!StartUnixProgram(std::wstring(L"\\\\?\\unix\\bin\\rm -rf \"") + servers + L"\"") ||
        !WaitFor([&] { return GetFileAttributesW(serversWin.c_str()) == INVALID_FILE_ATTRIBUTES; })) {
        return false;
    }
    // The share folder goes too when no other server is in it: with it there Wine answers for
    // shares that do not exist (the free space of \\server\share), which the next test in the
    // prefix must not meet.
    const std::wstring shares = Wide(prefix) + L"/dosdevices/unc";
    const std::wstring sharesWin = UnixFolderForWindows(shares);
    if (!StartUnixProgram(std::wstring(L"\\\\?\\unix\\bin\\rmdir \"") + shares + L"\"")) return false;
    return WaitFor([&] { return GetFileAttributesW(sharesWin.c_str()) == INVALID_FILE_ATTRIBUTES; });
}

bool MakeDeepUnixTree(const std::filesystem::path& folder, const std::wstring& name, int depth) {
    const std::string unixFolder = UnixPath(folder);
    if (unixFolder.empty()) return false;
    const std::filesystem::path made = folder / L"vt-tree-made";
    std::error_code ignored;
    std::filesystem::remove(made, ignored);
    // Each level made from the one above it: the whole path would pass any limit.
    // Without quotes inside: the command line's own quotes are taken out on the way.
    const std::wstring script =
        L"chdir $ARGV[0] or die; for (1..$ARGV[2]) { mkdir $ARGV[1]; chdir $ARGV[1] or die } "
        L"open(F, q{>}, qq{$ARGV[0]/vt-tree-made}) or die";
    if (!StartUnixProgram(L"\\\\?\\unix\\usr\\bin\\perl -e \"" + script + L"\" " + Quoted(unixFolder) + L" " + name +
                          L" " + std::to_wstring(depth))) {
        return false;
    }
    return WaitFor([&] { return GetFileAttributesW(made.c_str()) != INVALID_FILE_ATTRIBUTES; });
}

}  // namespace e2e
