#include "engine/uninstall_data.h"

#include <windows.h>
#include <shlobj.h>

#include <cstring>

#include "base/code_page.h"
#include "base/handles.h"
#include "engine/folder_entries.h"
#include "engine/build_settings.h"
#include "engine/file_system.h"
#include "engine/folder_membership.h"
#include "engine/install_log.h"
#include "engine/install_settings.h"
#include "engine/path_table.h"
#include "engine/payload_files.h"
#include "engine/registry_snapshot.h"
#include "engine/registry_view.h"
#include "engine/shell_link.h"
#include "engine/special_folders.h"
#include "engine/uninstall_key.h"

namespace {

constexpr DWORD kAfterUninstallDataMs = 200;
constexpr size_t kIdUnits = 256;
const wchar_t kUninstallKeySuffix[] = L"_is1";
// The key prefix, an id as long as a key name may be, the suffix and the terminator.
constexpr size_t kMaxKeyNameUnits = 255;
constexpr size_t kUninstallKeyUnits =
    sizeof kUninstallRoot / sizeof(wchar_t) - 1 + kMaxKeyNameUnits + sizeof kUninstallKeySuffix / sizeof(wchar_t);
// The install directory (shorter than kInstallDirSize) and the name of a data file.
constexpr size_t kDataFileUnits = kInstallDirSize + 16;
// The desktop folder, '\' and an id (the longer field) with ".lnk".
constexpr size_t kDesktopFileUnits = kSpecialFolderUnits + kIdUnits + 8;

// "unins000.dat" wins over "uninstall.dat"; false when neither is there.
bool PreviousInstallFile(const wchar_t* dir, wchar_t* out, size_t outUnits) {
    for (const wchar_t* name : {L"\\unins000.dat", L"\\uninstall.dat"})
        if (JoinPath(out, outUnits, {dir, name}) && PathExists(out)) return true;
    return false;
}

PreviousInstallFields ReadPreviousInstallFile(const wchar_t* dir) {
    PreviousInstallFields none = {};
    wchar_t path[kDataFileUnits];
    if (!PreviousInstallFile(dir, path, kDataFileUnits)) return none;
    ScopedHandle file(CreateFileW(path, GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr, OPEN_EXISTING,
                                  FILE_ATTRIBUTE_NORMAL, nullptr));
    if (!file.IsValid()) return none;
    char header[kNameFieldSize + kIdFieldSize];
    DWORD read = 0;
    if (!ReadFile(file.Get(), header, sizeof header, &read, nullptr)) return none;
    return ParsePreviousInstallHeader(header, read);
}

// A REG_SZ value of an open key into out (up to its first NUL); false when it is missing, of
// another type or longer than outUnits.
bool ReadStringValue(HKEY key, const wchar_t* name, wchar_t* out, size_t outUnits) {
    DWORD type = REG_NONE;
    DWORD size = DWORD((outUnits - 1) * sizeof(wchar_t));
    std::memset(out, 0, outUnits * sizeof(wchar_t));
    return RegQueryValueExW(key, name, nullptr, &type, reinterpret_cast<BYTE*>(out), &size) == ERROR_SUCCESS &&
           type == REG_SZ;
}

// True when the uninstall entry's InstallLocation, or else its uninstaller's folder, is installDir.
bool EntryBelongsTo(const wchar_t* keyPath, const wchar_t* installDir) {
    ScopedKey key;
    if (RegOpenKeyExW(HKEY_LOCAL_MACHINE, keyPath, 0, KEY_QUERY_VALUE | kRegistryView, key.Receive()) != ERROR_SUCCESS)
        return false;
    wchar_t value[kUninstallKeyUnits];
    wchar_t folder[kUninstallKeyUnits];
    if (ReadStringValue(key.Get(), L"InstallLocation", value, kUninstallKeyUnits) && value[0] != L'\0')
        return IsSameFolder(value, installDir);
    return ReadStringValue(key.Get(), L"UninstallString", value, kUninstallKeyUnits) &&
           ProgramFolderOfCommand(value, folder, kUninstallKeyUnits) && IsSameFolder(folder, installDir);
}

// Deletes the desktop entry only when it is a shell link (a plain file, not a link of the file
// system) whose target lies in installDir.
void DeleteShortcutInto(const wchar_t* link, const wchar_t* installDir) {
    const DWORD attributes = GetFileAttributesW(link);
    if (attributes == INVALID_FILE_ATTRIBUTES ||
        (attributes & (FILE_ATTRIBUTE_DIRECTORY | FILE_ATTRIBUTE_REPARSE_POINT)) != 0) {
        return;
    }
    wchar_t target[kShellPathUnits];
    if (ReadShellLinkTarget(link, target, kShellPathUnits) && LiesInFolder(target, installDir)) DeleteFileW(link);
}

}  // namespace

size_t BuildUninstallData(char* out, size_t outSize) {
    if (outSize < kUninstallDataSize) return 0;
    std::memset(out, 0, kUninstallDataSize);
    // A text that does not fit leaves its field empty rather than cut into a different name.
    JoinPath(out, kNameFieldSize, {kBuildSettings.shortcutName, ".lnk"});
    CopyBounded(out + kNameFieldSize, kIdFieldSize, kBuildSettings.displayName);
    for (int32_t i = 0; i < UninstallDataStrings.count && i < 5; ++i) {
        const char* entry = UninstallDataStrings.entries[i];
        const size_t offset = kNameFieldSize + kIdFieldSize + size_t(i) * kDataSlotSize;
        std::memcpy(out + offset, entry, strnlen(entry, kDataSlotSize - 1));
    }
    return kUninstallDataSize;
}

void RemoveUninstallKeys(const wchar_t* id, const wchar_t* installDir, bool keepPlainKey) {
    // The id comes from a file in the install directory: it may only name a key of its own.
    if (!IsPlainName(id)) return;
    wchar_t key[kUninstallKeyUnits];
    wchar_t innoKey[kUninstallKeyUnits];
    if (!JoinPath(key, kUninstallKeyUnits, {kUninstallRoot, id}) ||
        !JoinPath(innoKey, kUninstallKeyUnits, {key, kUninstallKeySuffix})) {
        return;
    }
    if (!keepPlainKey && EntryBelongsTo(key, installDir)) RegDeleteKeyExW(HKEY_LOCAL_MACHINE, key, kRegistryView, 0);
    if (EntryBelongsTo(innoKey, installDir)) RegDeleteKeyExW(HKEY_LOCAL_MACHINE, innoKey, kRegistryView, 0);
}

PreviousInstallFields ReadPreviousInstall(const wchar_t* wideInstallDir) {
    return ReadPreviousInstallFile(wideInstallDir);
}

void CleanPreviousRegistration(const PreviousInstallFields& previous, const wchar_t* wideInstallDir) {
    if (previous.id[0] == '\0') return;
    wchar_t id[kIdUnits];
    NarrowToWide(previous.id, id, kIdUnits);  // an id that cannot be converted is empty: no key
    // The entry of this edition's own name is written again value by value: deleting it first
    // would lose it whenever the key can be deleted but not made again.
    const bool ownEntry = std::strcmp(previous.id, kBuildSettings.displayName) == 0;
    RemoveUninstallKeys(id, wideInstallDir, ownEntry);
}

void CleanPreviousRegistration(const wchar_t* wideInstallDir) {
    CleanPreviousRegistration(ReadPreviousInstallFile(wideInstallDir), wideInstallDir);
}

bool RecordPreviousRegistration(RegistrySnapshot& snapshot, const PreviousInstallFields& previous) {
    wchar_t id[kIdUnits];
    if (previous.id[0] == '\0' || !NarrowToWide(previous.id, id, kIdUnits) || !IsPlainName(id)) return true;
    wchar_t key[kUninstallKeyUnits];
    wchar_t innoKey[kUninstallKeyUnits];
    if (!JoinPath(key, kUninstallKeyUnits, {kUninstallRoot, id}) ||
        !JoinPath(innoKey, kUninstallKeyUnits, {key, kUninstallKeySuffix}))
        return true;  // names no key: nothing is deleted
    const bool recorded = snapshot.Record(key);
    return snapshot.Record(innoKey) && recorded;
}

DWORD WriteUninstallData(const wchar_t* wideInstallDir, HANDLE installFolder, bool hadEarlier) {
    InstallLog log(InstallLog::Mode::Truncate);
    wchar_t path[kDataFileUnits];
    if (!JoinPath(path, kDataFileUnits, {wideInstallDir, L"\\uninstall.dat"})) return ERROR_FILENAME_EXCED_RANGE;
    // Reached through the held folder: a link or a file of other names planted at the name is
    // replaced by a new file, or, held open by someone, left alone; never written through.
    if (hadEarlier || PathExists(path)) log.WriteLine("path file exit");
    if (PathExists(path)) DeleteFileInFolder(installFolder, kUninstallDataFileName, kUninstallDataFileNameLength);
    DWORD error = ERROR_INVALID_HANDLE;
    ScopedHandle file(installFolder ? CreateFileInFolder(installFolder, kUninstallDataFileName,
                                                         kUninstallDataFileNameLength, error)
                                    : INVALID_HANDLE_VALUE);
    log.WriteLine(path);
    if (!file.IsValid()) {
        log.WriteLine("open failed");
        log.WriteLine("error code   ", int32_t(error));
        return error != ERROR_SUCCESS ? error : DWORD(ERROR_CANNOT_MAKE);
    }
    log.WriteLine("create file succeed");
    char data[kUninstallDataSize];
    const size_t size = BuildUninstallData(data, sizeof data);
    DWORD written = 0;
    const bool whole = WriteFile(file.Get(), data, DWORD(size), &written, nullptr) && written == size;
    const DWORD writeError = whole ? DWORD(ERROR_SUCCESS) : LastErrorOr(ERROR_DISK_FULL);
    file.Close();
    Sleep(kAfterUninstallDataMs);
    return writeError;
}

void RemoveStaleShortcuts(const wchar_t* wideFinalDir) {
    const PreviousInstallFields fields = ReadPreviousInstallFile(wideFinalDir);
    if (fields.name[0] == '\0' && fields.id[0] == '\0') return;
    wchar_t desktop[kSpecialFolderUnits];
    if (!SpecialFolderPath(CSIDL_COMMON_DESKTOPDIRECTORY, desktop, kSpecialFolderUnits)) return;

    // Both names come from a file in the install directory: only plain file names are deleted.
    wchar_t name[kNameFieldSize];
    wchar_t id[kIdUnits];
    wchar_t link[kDesktopFileUnits];
    NarrowToWide(fields.name, name, kNameFieldSize);  // a name that cannot be converted is empty
    NarrowToWide(fields.id, id, kIdUnits);
    if (std::strncmp(fields.name, "Inno", 4) != 0 && IsPlainName(name) &&
        JoinPath(link, kDesktopFileUnits, {desktop, L"\\", name})) {
        DeleteShortcutInto(link, wideFinalDir);
    }
    if (IsPlainName(id) && JoinPath(link, kDesktopFileUnits, {desktop, L"\\", id, L".lnk"})) {
        DeleteShortcutInto(link, wideFinalDir);
    }
}
