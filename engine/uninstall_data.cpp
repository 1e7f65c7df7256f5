#include "engine/uninstall_data.h"

#include <windows.h>
#include <shlobj.h>

#include <cstring>
#include <vector>

#include "engine/build_settings.h"
#include "engine/code_page.h"
#include "engine/handles.h"
#include "engine/install_log.h"
#include "engine/install_settings.h"
#include "engine/path_table.h"
#include "engine/special_folders.h"

namespace {

constexpr DWORD kAfterUninstallDataMs = 200;
constexpr size_t kIdUnits = 256;
const wchar_t kUninstallKeyPrefix[] = L"SOFTWARE\\Microsoft\\Windows\\CurrentVersion\\Uninstall\\";

bool FileExists(const std::wstring& path) { return GetFileAttributesW(path.c_str()) != INVALID_FILE_ATTRIBUTES; }

// "unins000.dat" wins over "uninstall.dat"; empty when neither is there.
std::wstring PreviousInstallFile(const std::wstring& dir) {
    for (const wchar_t* name : {L"\\unins000.dat", L"\\uninstall.dat"})
        if (FileExists(dir + name)) return dir + name;
    return std::wstring();
}

PreviousInstallFields ReadPreviousInstallFile(const std::wstring& dir) {
    const std::wstring path = PreviousInstallFile(dir);
    if (path.empty()) return PreviousInstallFields();
    ScopedHandle file(CreateFileW(path.c_str(), GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr,
                                  OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr));
    if (!file.IsValid()) return PreviousInstallFields();
    char header[kNameFieldSize + kIdFieldSize];
    DWORD read = 0;
    if (!ReadFile(file.Get(), header, sizeof header, &read, nullptr)) return PreviousInstallFields();
    return ParsePreviousInstallHeader(header, read);
}

std::wstring ToWide(const std::string& narrow, size_t units) {
    std::vector<wchar_t> wide(units);
    if (!NarrowToWide(narrow.c_str(), wide.data(), units)) return std::wstring();
    return wide.data();
}

// Copies text into a zeroed field; a text that does not fit leaves the field empty rather than
// cut into a different name.
void PutField(std::string& data, size_t offset, size_t fieldSize, const std::string& text) {
    if (text.size() < fieldSize) data.replace(offset, text.size(), text);
}

}  // namespace

std::string BuildUninstallData() {
    std::string data(kUninstallDataSize, '\0');
    PutField(data, 0, kNameFieldSize, std::string(kBuildSettings.shortcutName) + ".lnk");
    PutField(data, kNameFieldSize, kIdFieldSize, kBuildSettings.displayName);
    for (int32_t i = 0; i < UninstallDataStrings.count && i < 5; ++i) {
        const char* entry = UninstallDataStrings.entries[i];
        const size_t offset = kNameFieldSize + kIdFieldSize + size_t(i) * kDataSlotSize;
        data.replace(offset, strnlen(entry, kDataSlotSize - 1), entry, strnlen(entry, kDataSlotSize - 1));
    }
    return data;
}

void RemoveUninstallKeys(const wchar_t* id) {
    // The id comes from a file in the install directory: it may only name a key of its own.
    if (!IsPlainName(id)) return;
    const std::wstring key = std::wstring(kUninstallKeyPrefix) + id;
    RegDeleteKeyW(HKEY_LOCAL_MACHINE, key.c_str());
    RegDeleteKeyW(HKEY_LOCAL_MACHINE, (key + L"_is1").c_str());
}

void CleanPreviousRegistration(const wchar_t* wideInstallDir) {
    const PreviousInstallFields fields = ReadPreviousInstallFile(wideInstallDir);
    if (fields.id.empty()) return;
    RemoveUninstallKeys(ToWide(fields.id, kIdUnits).c_str());
}

void WriteUninstallData(const wchar_t* wideInstallDir) {
    InstallLog log(InstallLog::Mode::Truncate);
    const std::wstring path = std::wstring(wideInstallDir) + L"\\uninstall.dat";
    if (FileExists(path)) {
        log.WriteLine("path file exit");
        DeleteFileW(path.c_str());
    }
    ScopedHandle file(CreateFileW(path.c_str(), GENERIC_WRITE, FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr,
                                  CREATE_ALWAYS, FILE_ATTRIBUTE_NORMAL, nullptr));
    const DWORD error = GetLastError();
    log.WriteLine(path.c_str());
    if (!file.IsValid()) {
        log.WriteLine("open failed");
        log.WriteLine("error code   " + std::to_string(int32_t(error)));
        return;
    }
    log.WriteLine("create file succeed");
    const std::string data = BuildUninstallData();
    DWORD written = 0;
    WriteFile(file.Get(), data.data(), DWORD(data.size()), &written, nullptr);
    file.Close();
    Sleep(kAfterUninstallDataMs);
}

void RemoveStaleShortcuts() {
    wchar_t dir[2 * kInstallDirSize];
    if (!NarrowToWide(gInstallSettings.installDir, dir, 2 * kInstallDirSize)) return;
    const PreviousInstallFields fields = ReadPreviousInstallFile(dir);
    if (fields.name.empty() && fields.id.empty()) return;
    const std::wstring desktop = SpecialFolderPath(CSIDL_COMMON_DESKTOPDIRECTORY);
    if (desktop.empty()) return;

    // Both names come from a file in the install directory: only plain file names are deleted.
    const std::wstring name = ToWide(fields.name, kNameFieldSize);
    if (fields.name.compare(0, 4, "Inno") != 0 && IsPlainName(name)) DeleteFileW((desktop + L"\\" + name).c_str());
    const std::wstring id = ToWide(fields.id, kIdUnits);
    if (IsPlainName(id)) DeleteFileW((desktop + L"\\" + id + L".lnk").c_str());
}
