#include "engine/tree_removal.h"

#include <windows.h>

#include <cwchar>

#include "base/handles.h"
#include "engine/handle_paths.h"

namespace {

constexpr DWORD kShareAll = FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE;
// Others may read and write while a folder is walked, but not rename or delete it.
constexpr DWORD kShareButDelete = FILE_SHARE_READ | FILE_SHARE_WRITE;
constexpr DWORD kFolderAccess = FILE_LIST_DIRECTORY | FILE_READ_ATTRIBUTES | SYNCHRONIZE;
constexpr DWORD kNoFollow = FILE_FLAG_OPEN_REPARSE_POINT;
// Room for at least one entry with the longest name; small, as every level of the walk has one.
constexpr size_t kListingBytes = 2048;
// The system's name record: its length field, then the name.
constexpr size_t kScratchUnits = kLongPathUnits + sizeof(DWORD) / sizeof(wchar_t);

// One buffer of each kind for the whole walk: each level puts its entry's name after its own folder.
struct Walk {
    wchar_t path[kLongPathUnits];  // the entry's path, opened
    wchar_t name[kLongPathUnits];  // where the entry must lie below its volume's root
    alignas(DWORD) wchar_t scratch[kScratchUnits];
    const TreeWalkObserver* observer;
};

// The lengths of a folder's path and name in the walk's buffers.
struct Level {
    size_t path;
    size_t name;
};

bool IsDotEntry(const wchar_t* name, size_t length) {
    return (length == 1 && name[0] == L'.') || (length == 2 && name[0] == L'.' && name[1] == L'.');
}

// Puts '\' and entry after the folder's length units of text; the new length, or 0 when it
// would not fit.
size_t PutEntry(wchar_t* text, size_t length, const wchar_t* entry, size_t entryLength) {
    const bool separator = length > 0 && text[length - 1] != L'\\';
    const size_t end = length + (separator ? 1 : 0) + entryLength;
    if (end >= kLongPathUnits) return 0;
    if (separator) text[length] = L'\\';
    wmemcpy(text + end - entryLength, entry, entryLength);
    text[end] = L'\0';
    return end;
}

// True when the handle lies where walk.name says, that is in the folder being walked: opened
// through a link swapped in since the listing (on a system that follows it anyway) it lies
// elsewhere.
bool LiesInPlace(Walk& walk, HANDLE handle) {
    return VolumePathOf(handle, walk.scratch, kScratchUnits) && SamePath(walk.scratch, walk.name);
}

HANDLE HoldFolder(const wchar_t* path) {
    const DWORD flags = FILE_FLAG_BACKUP_SEMANTICS | kNoFollow;
    HANDLE folder = CreateFileW(path, kFolderAccess | DELETE, kShareButDelete, nullptr, OPEN_EXISTING, flags, nullptr);
    if (folder != INVALID_HANDLE_VALUE) return folder;
    // Without the right to delete the folder itself, what is inside may still go.
    return CreateFileW(path, kFolderAccess, kShareButDelete, nullptr, OPEN_EXISTING, flags, nullptr);
}

bool DeleteByHandle(HANDLE handle) {
    FILE_DISPOSITION_INFO disposition = {TRUE};
    return SetFileInformationByHandle(handle, FileDispositionInfo, &disposition, sizeof disposition);
}

// Opened without following a link, the handle is the entry itself, a link included.
void DeleteFileEntry(Walk& walk) {
    ScopedHandle file(CreateFileW(walk.path, DELETE | FILE_READ_ATTRIBUTES | SYNCHRONIZE, kShareAll, nullptr,
                                  OPEN_EXISTING, kNoFollow, nullptr));
    if (file.IsValid() && LiesInPlace(walk, file.Get())) DeleteByHandle(file.Get());
}

void DeleteFolderEntry(Walk& walk, Level level, bool listedAsLink);

void DeleteListedEntries(Walk& walk, const BYTE* listing, Level folder) {
    for (;;) {
        const auto* entry = reinterpret_cast<const FILE_ID_BOTH_DIR_INFO*>(listing);
        const size_t length = entry->FileNameLength / sizeof(wchar_t);
        const Level level = {PutEntry(walk.path, folder.path, entry->FileName, length),
                             PutEntry(walk.name, folder.name, entry->FileName, length)};
        if (!IsDotEntry(entry->FileName, length) && level.path != 0 && level.name != 0) {
            if (entry->FileAttributes & FILE_ATTRIBUTE_DIRECTORY) {
                DeleteFolderEntry(walk, level, (entry->FileAttributes & FILE_ATTRIBUTE_REPARSE_POINT) != 0);
            } else {
                DeleteFileEntry(walk);
            }
        }
        walk.path[folder.path] = L'\0';
        walk.name[folder.name] = L'\0';
        if (entry->NextEntryOffset == 0) return;
        listing += entry->NextEntryOffset;
    }
}

// Empties the folder held open, listed through its handle, and marks it for deletion when the
// handle closes; false when that cannot be asked of the handle.
bool EmptyHeldFolder(Walk& walk, HANDLE folder, Level level) {
    alignas(LONGLONG) BYTE listing[kListingBytes];
    FILE_INFO_BY_HANDLE_CLASS part = FileIdBothDirectoryRestartInfo;
    while (GetFileInformationByHandleEx(folder, part, listing, sizeof listing)) {
        part = FileIdBothDirectoryInfo;
        if (walk.observer) walk.observer->listed(walk.observer->context, walk.path);
        DeleteListedEntries(walk, listing, level);
    }
    return DeleteByHandle(folder);
}

// walk.path names a folder entry, walk.name where it must lie. A plain folder there is held,
// emptied and removed; anything else (a junction or link, also one swapped in since the
// listing) is removed as a link only: RemoveDirectoryW never follows one.
void DeleteFolderEntry(Walk& walk, Level level, bool listedAsLink) {
    if (!listedAsLink) {
        ScopedHandle folder(HoldFolder(walk.path));
        const bool plain = folder.IsValid() && !IsReparsePoint(folder.Get()) && LiesInPlace(walk, folder.Get());
        if (plain && EmptyHeldFolder(walk, folder.Get(), level)) return;
    }
    RemoveDirectoryW(walk.path);
}

// Fills walk.path with the folder's path as the system resolves its parent and walk.name with
// where it lies below its volume's root: a link above the folder is the caller's choice, the
// folder itself is checked like every entry. False when there is nothing to walk.
bool PlaceOfFolder(const wchar_t* folder, Walk& walk, Level& level) {
    wchar_t* full = walk.scratch;
    const DWORD fullLength = GetFullPathNameW(folder, kLongPathUnits, full, nullptr);
    if (fullLength == 0 || fullLength >= kLongPathUnits) return false;
    size_t end = fullLength;
    while (end > 0 && (full[end - 1] == L'\\' || full[end - 1] == L'/')) --end;
    size_t nameStart = end;
    while (nameStart > 0 && full[nameStart - 1] != L'\\' && full[nameStart - 1] != L'/') --nameStart;
    if (nameStart == 0 || nameStart == end) return false;  // a root is never a folder to remove

    wchar_t name[MAX_PATH];
    const size_t nameLength = end - nameStart;
    if (nameLength >= MAX_PATH) return false;
    wmemcpy(name, full + nameStart, nameLength);
    full[nameStart] = L'\0';
    ScopedHandle parent(CreateFileW(full, FILE_READ_ATTRIBUTES | SYNCHRONIZE, kShareAll, nullptr, OPEN_EXISTING,
                                    FILE_FLAG_BACKUP_SEMANTICS, nullptr));
    if (!parent.IsValid() || !FinalPathOf(parent.Get(), walk.path, kLongPathUnits) ||
        !VolumePathOf(parent.Get(), walk.name, kLongPathUnits)) {
        return false;
    }
    level.path = PutEntry(walk.path, wcslen(walk.path), name, nameLength);
    level.name = PutEntry(walk.name, wcslen(walk.name), name, nameLength);
    return level.path != 0 && level.name != 0;
}

}  // namespace

void DeleteDirectoryTree(const wchar_t* folder, const TreeWalkObserver* observer) {
    Walk walk;
    walk.observer = observer;
    wchar_t current[MAX_PATH];
    const DWORD currentLength = GetCurrentDirectoryW(MAX_PATH, current);
    const bool restorable = currentLength > 0 && currentLength < MAX_PATH;
    Level level = {};
    if (PlaceOfFolder(folder, walk, level)) {
        const DWORD attributes = GetFileAttributesW(walk.path);
        if (attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_DIRECTORY)) {
            // The current directory would keep a folder of the tree open; "C:" alone would name
            // the current directory itself whenever that lies on drive C.
            SetCurrentDirectoryW(L"C:\\");
            DeleteFolderEntry(walk, level, (attributes & FILE_ATTRIBUTE_REPARSE_POINT) != 0);
        }
    }
    // Callers may still resolve relative paths against the current directory they had.
    if (restorable) SetCurrentDirectoryW(current);
}

void DeleteDirectoryTree(const wchar_t* folder) { DeleteDirectoryTree(folder, nullptr); }
