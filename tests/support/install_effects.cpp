/*
 * Reads and prepares the machine state that install tests look at: registry, shell links, shell
 * folders, text files and folder listings. Each registry helper opens its own handle with the view
 * flag added to the access rights and closes it before returning, so no state passes between
 * calls. File text goes from ReadBytes through SplitLines to Decode, cut as bytes before it
 * becomes UTF-16. Reading an absent key, file or folder gives an empty result, while malformed
 * content fails the running test.
 */
#include "install_effects.h"

#include <gtest/gtest.h>
#include <objbase.h>
#include <shlobj.h>
#include <shobjidl.h>

#include <algorithm>

#include "setup_runner.h"

namespace e2e {

// An absent key, an absent value and data too long for the buffer all give nullopt. A type other
// than REG_SZ fails the test, but the data is still returned as text.
std::optional<std::wstring> ReadRegistryString(HKEY root, const std::wstring& key, const std::wstring& value,
                                               REGSAM view) {
    wchar_t data[2048];
    // Holds back one wchar_t so that the terminator written below fits: at most 4094 bytes are
    // read, and 4094 / 2 = 2047 is the last index.
    DWORD size = sizeof data - sizeof(wchar_t);
    DWORD type = 0;
    HKEY opened = nullptr;
    if (RegOpenKeyExW(root, key.c_str(), 0, KEY_QUERY_VALUE | view, &opened) != ERROR_SUCCESS) return std::nullopt;
    LONG result = RegQueryValueExW(opened, value.c_str(), nullptr, &type, reinterpret_cast<BYTE*>(data), &size);
    RegCloseKey(opened);
    if (result != ERROR_SUCCESS) return std::nullopt;
    EXPECT_EQ(DWORD(REG_SZ), type) << "value " << fs::path(value).string();
    // The registry may hold a string without its terminator, so one is added. For "ab" stored in 6
    // bytes this sets data[3], and the check below looks at data[2].
    data[size / sizeof(wchar_t)] = L'\0';
    // The stored byte count includes the terminator.
    EXPECT_TRUE(size >= sizeof(wchar_t) && data[size / sizeof(wchar_t) - 1] == L'\0');
    return std::wstring(data);
}

std::vector<std::wstring> RegistryValueNames(HKEY root, const std::wstring& key, REGSAM view) {
    std::vector<std::wstring> names;
    HKEY opened = nullptr;
    if (RegOpenKeyExW(root, key.c_str(), 0, KEY_QUERY_VALUE | view, &opened) != ERROR_SUCCESS) return names;
    for (DWORD i = 0;; ++i) {
        wchar_t name[512];
        // The call overwrites length with that of the name it found, so it is reset for each
        // value.
        DWORD length = 512;
        if (RegEnumValueW(opened, i, name, &length, nullptr, nullptr, nullptr, nullptr) != ERROR_SUCCESS) break;
        names.push_back(name);
    }
    RegCloseKey(opened);
    std::sort(names.begin(), names.end());
    return names;
}

std::vector<std::wstring> RegistrySubkeys(HKEY root, const std::wstring& key, REGSAM view) {
    std::vector<std::wstring> names;
    HKEY opened = nullptr;
    if (RegOpenKeyExW(root, key.c_str(), 0, KEY_ENUMERATE_SUB_KEYS | view, &opened) != ERROR_SUCCESS) return names;
    for (DWORD i = 0;; ++i) {
        wchar_t name[512];
        DWORD length = 512;
        if (RegEnumKeyExW(opened, i, name, &length, nullptr, nullptr, nullptr, nullptr) != ERROR_SUCCESS) break;
        names.push_back(name);
    }
    RegCloseKey(opened);
    return names;
}

bool RegistryKeyExists(HKEY root, const std::wstring& key, REGSAM view) {
    HKEY opened = nullptr;
    if (RegOpenKeyExW(root, key.c_str(), 0, KEY_READ | view, &opened) != ERROR_SUCCESS) return false;
    RegCloseKey(opened);
    return true;
}

void DeleteRegistryTree(HKEY root, const std::wstring& key, REGSAM view) {
    HKEY opened = nullptr;
    if (RegOpenKeyExW(root, key.c_str(), 0, KEY_ALL_ACCESS | view, &opened) == ERROR_SUCCESS) {
        // With a null subkey this empties the opened key but leaves the key itself, which
        // RegDeleteKeyExW then removes.
        RegDeleteTreeW(opened, nullptr);
        RegCloseKey(opened);
    }
    RegDeleteKeyExW(root, key.c_str(), view, 0);
    // Judges the end state, not the return codes, so a key that was never there passes.
    ASSERT_FALSE(RegistryKeyExists(root, key, view)) << "cannot clear a registry key";
}

void DeleteRegistryValue(HKEY root, const std::wstring& key, const std::wstring& value, REGSAM view) {
    HKEY opened = nullptr;
    if (RegOpenKeyExW(root, key.c_str(), 0, KEY_SET_VALUE | view, &opened) != ERROR_SUCCESS) return;
    RegDeleteValueW(opened, value.c_str());
    RegCloseKey(opened);
}

void SetRegistryString(HKEY root, const std::wstring& key, const std::wstring& value, const std::wstring& data,
                       REGSAM view) {
    HKEY opened = nullptr;
    ASSERT_EQ(ERROR_SUCCESS, RegCreateKeyExW(root, key.c_str(), 0, nullptr, 0, KEY_SET_VALUE | view, nullptr,
                                             &opened, nullptr));
    // The byte count covers the terminator, as ReadRegistryString expects: "ab" takes (2 + 1) * 2
    // = 6 bytes.
    RegSetValueExW(opened, value.c_str(), 0, REG_SZ, reinterpret_cast<const BYTE*>(data.c_str()),
                   DWORD((data.size() + 1) * sizeof(wchar_t)));
    RegCloseKey(opened);
}

// The && chain stops at the first COM call that fails and leaves loaded false. Once Load has
// succeeded loaded is true, even if a getter then fails and its field stays empty.
Shortcut ReadShortcut(const fs::path& link) {
    Shortcut shortcut;
    const HRESULT com = CoInitialize(nullptr);
    IShellLinkW* shellLink = nullptr;
    IPersistFile* file = nullptr;
    if (SUCCEEDED(CoCreateInstance(CLSID_ShellLink, nullptr, CLSCTX_INPROC_SERVER, IID_IShellLinkW,
                                   reinterpret_cast<void**>(&shellLink))) &&
        SUCCEEDED(shellLink->QueryInterface(IID_IPersistFile, reinterpret_cast<void**>(&file))) &&
        SUCCEEDED(file->Load(link.c_str(), STGM_READ))) {
        wchar_t text[1024];
        shortcut.loaded = true;
        if (SUCCEEDED(shellLink->GetPath(text, 1024, nullptr, SLGP_RAWPATH))) shortcut.target = text;
        if (SUCCEEDED(shellLink->GetArguments(text, 1024))) shortcut.arguments = text;
        if (SUCCEEDED(shellLink->GetWorkingDirectory(text, 1024))) shortcut.workingDir = text;
        shellLink->GetShowCmd(&shortcut.showCmd);
    }
    if (file) file->Release();
    if (shellLink) shellLink->Release();
    // S_FALSE, for a thread where COM was already initialised, counts as success and needs its
    // CoUninitialize too; a failed CoInitialize must not be balanced. The interfaces need COM, so
    // they are released first.
    if (SUCCEEDED(com)) CoUninitialize();
    return shortcut;
}

bool WriteShortcut(const fs::path& link, const fs::path& target) {
    const HRESULT com = CoInitialize(nullptr);
    IShellLinkW* shellLink = nullptr;
    IPersistFile* file = nullptr;
    const bool written = SUCCEEDED(CoCreateInstance(CLSID_ShellLink, nullptr, CLSCTX_INPROC_SERVER, IID_IShellLinkW,
                                                    reinterpret_cast<void**>(&shellLink))) &&
                         SUCCEEDED(shellLink->SetPath(target.c_str())) &&
                         SUCCEEDED(shellLink->QueryInterface(IID_IPersistFile, reinterpret_cast<void**>(&file))) &&
                         SUCCEEDED(file->Save(link.c_str(), TRUE));
    if (file) file->Release();
    if (shellLink) shellLink->Release();
    if (SUCCEEDED(com)) CoUninitialize();
    return written;
}

fs::path SpecialFolder(int csidl) {
    wchar_t path[MAX_PATH];
    if (FAILED(SHGetFolderPathW(nullptr, csidl, nullptr, SHGFP_TYPE_CURRENT, path))) return fs::path();
    return path;
}

namespace {

std::wstring Decode(const std::string& bytes, UINT codePage) {
    // MultiByteToWideChar treats a length of 0 as an error, so empty text is answered here.
    if (bytes.empty()) return std::wstring();
    int units = MultiByteToWideChar(codePage, 0, bytes.data(), int(bytes.size()), nullptr, 0);
    std::wstring out(size_t(units), L'\0');
    MultiByteToWideChar(codePage, 0, bytes.data(), int(bytes.size()), &out[0], units);
    return out;
}

// An end mark closing the text adds no empty line, but one in the middle does: "a\n\nb\n" split at
// "\n" gives "a", "" and "b".
std::vector<std::string> SplitLines(const std::string& text, const std::string& end) {
    std::vector<std::string> lines;
    size_t start = 0;
    for (size_t at; (at = text.find(end, start)) != std::string::npos; start = at + end.size())
        lines.push_back(text.substr(start, at - start));
    if (start < text.size()) lines.push_back(text.substr(start));
    return lines;
}

}  // namespace

std::vector<std::wstring> ReadCrLfLines(const fs::path& file) {
    std::vector<std::wstring> lines;
    // Cutting before decoding works because the second byte of a code-page-936 character is 0x40
    // or higher, never CR or LF.
    for (const std::string& line : SplitLines(ReadBytes(file), "\r\n")) {
        EXPECT_EQ(std::string::npos, line.find('\n')) << "a line break without CR";
        lines.push_back(Decode(line, 936));
    }
    return lines;
}

std::vector<TraceLine> ReadTrace(const fs::path& file) {
    std::vector<TraceLine> lines;
    for (const std::string& line : SplitLines(ReadBytes(file), "\n")) {
        const std::wstring wide = Decode(line, CP_UTF8);
        const size_t first = wide.find(L'\t');
        // Carries npos over when there is no first tab. For "p\tc\td" first is 1 and second is 3,
        // so the middle field has 3 - 1 - 1 = 1 character. Further tabs stay in the last field.
        const size_t second = first == std::wstring::npos ? first : wide.find(L'\t', first + 1);
        if (second == std::wstring::npos) {
            ADD_FAILURE() << "malformed trace line";
            continue;
        }
        lines.push_back({wide.substr(0, first), wide.substr(first + 1, second - first - 1), wide.substr(second + 1)});
    }
    return lines;
}

std::vector<std::wstring> FileNamesIn(const fs::path& folder) {
    std::vector<std::wstring> names;
    std::error_code error;
    // The error_code overloads end the loop instead of throwing, so an absent folder gives an
    // empty list.
    for (fs::directory_iterator it(folder, error), end; !error && it != end; it.increment(error))
        if (it->is_regular_file()) names.push_back(it->path().filename().wstring());
    std::sort(names.begin(), names.end());
    return names;
}

}  // namespace e2e
