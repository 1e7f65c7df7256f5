#include "engine/tree_removal.h"

#include <cwchar>
#include <new>

#include "base/bounded_copy.h"
#include "base/handles.h"
#include "engine/folder_entries.h"
#include "engine/handle_paths.h"

namespace {

constexpr ULONG kShareAll = FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE;
// Others may read and write while a folder is walked, but not rename or delete it.
constexpr ULONG kShareButDelete = FILE_SHARE_READ | FILE_SHARE_WRITE;
constexpr ACCESS_MASK kWalkAccess = FILE_LIST_DIRECTORY | FILE_TRAVERSE | FILE_READ_ATTRIBUTES;
constexpr ULONG kAsItself = FILE_OPEN_REPARSE_POINT;
// One listing buffer for the whole walk; one part holds many entries.
constexpr size_t kListingBytes = 16384;

// One folder of the walk: held, how many of its entries could not be removed (they come first
// in every listing, as the listing's order does not change), and its path's length.
struct Level {
    HANDLE folder;
    uint32_t stuck;
    size_t pathLength;
};

struct Walk {
    Level levels[kMaxTreeDepth];
    size_t depth = 0;
    alignas(LONGLONG) BYTE listing[kListingBytes];
    FolderPlace top;               // where the folder on top lies
    wchar_t path[kLongPathUnits];  // for the observer only
    const TreeWalkObserver* observer = nullptr;
    unsigned long moved = 0;  // folders moved up so far, for their new names
    TreeRemovalResult result;
};

bool IsDotEntry(const wchar_t* name, size_t length) {
    return (length == 1 && name[0] == L'.') || (length == 2 && name[0] == L'.' && name[1] == L'.');
}

Level& Top(Walk& walk) {
    return walk.levels[walk.depth - 1];
}

void PutName(Walk& walk, size_t at, const wchar_t* name, size_t length) {
    if (at + 1 + length >= kLongPathUnits) return;
    walk.path[at] = L'\\';
    wmemcpy(walk.path + at + 1, name, length);
    walk.path[at + 1 + length] = L'\0';
}

HANDLE OpenChild(HANDLE folder, const wchar_t* name, size_t length, ACCESS_MASK access, ULONG share, ULONG options) {
    const EntryRequest request = {access, share, FILE_OPEN, options | kAsItself};
    DWORD error = 0;
    HANDLE child = OpenEntry(folder, name, length, request, error);
    if (child != INVALID_HANDLE_VALUE || error != ERROR_ACCESS_DENIED || !(access & DELETE)) return child;
    // Without the right to delete the folder itself, what is inside may still go.
    const EntryRequest without = {access & ~ACCESS_MASK(DELETE), share, FILE_OPEN, options | kAsItself};
    return OpenEntry(folder, name, length, without, error);
}

bool Push(Walk& walk, HANDLE folder, const wchar_t* name, size_t length) {
    const size_t at = walk.depth > 0 ? Top(walk).pathLength : wcslen(walk.path);
    if (!PlaceOf(folder, walk.top)) return false;
    walk.levels[walk.depth++] = {folder, 0, at + 1 + length};
    PutName(walk, at, name, length);
    return true;
}

// The folder on top is done: deleted when it is empty, and counted as stuck in its parent when not.
void Pop(Walk& walk) {
    Level& top = Top(walk);
    const bool deleted = DeleteByHandle(top.folder);
    CloseHandle(top.folder);
    --walk.depth;
    if (walk.depth == 0) return;
    if (!deleted) ++Top(walk).stuck;
    walk.path[Top(walk).pathLength] = L'\0';
    if (PlaceOf(Top(walk).folder, walk.top)) return;
    // Nothing below can be checked any more: the walk ends here, leaving the rest.
    while (walk.depth > 1) {
        CloseHandle(Top(walk).folder);
        --walk.depth;
    }
}

// A plain entry, or a link of either kind: opened as itself and deleted when it lies here.
bool DeleteEntry(Walk& walk, const wchar_t* name, size_t length) {
    ScopedHandle entry(OpenChild(Top(walk).folder, name, length, DELETE | FILE_READ_ATTRIBUTES, kShareAll, 0));
    return entry.IsValid() && LiesAt(walk.top, entry.Get(), name, length) && DeleteByHandle(entry.Get());
}

enum class Step { Removed, Stuck, Descended };

// A folder as deep as the walk goes is moved, by its handle, up into the removed folder itself
// (the walk's first level) under a new name: the walk reaches it again from there, so a tree of
// any depth goes with a bounded number of handles. False when it cannot be moved.
bool MoveUpToTheTop(Walk& walk, HANDLE folder) {
    constexpr wchar_t kPrefix[] = L"deep-";
    constexpr size_t kPrefixUnits = sizeof kPrefix / sizeof kPrefix[0] - 1;
    constexpr size_t kDigits = 8;
    wchar_t name[kPrefixUnits + kDigits];
    wmemcpy(name, kPrefix, kPrefixUnits);
    for (int attempt = 0; attempt < 16; ++attempt) {
        unsigned long number = ++walk.moved;
        for (size_t digit = kDigits; digit > 0; --digit, number >>= 4)
            name[kPrefixUnits + digit - 1] = L"0123456789abcdef"[number & 0xF];
        const DWORD error = MoveEntryInto(folder, walk.levels[1].folder, name, kPrefixUnits + kDigits);
        if (error == ERROR_SUCCESS) return true;
        if (error != ERROR_ALREADY_EXISTS) return false;
    }
    return false;
}

Step TakeFolder(Walk& walk, const wchar_t* name, size_t length) {
    HANDLE opened = OpenChild(Top(walk).folder, name, length, kWalkAccess | DELETE | SYNCHRONIZE, kShareButDelete,
                              FILE_DIRECTORY_FILE);
    ScopedHandle folder(opened);
    if (!folder.IsValid() || !LiesAt(walk.top, folder.Get(), name, length)) return Step::Stuck;
    // A junction or directory link opened as itself: the link goes, never what it points to.
    if (IsLink(folder.Get())) return DeleteByHandle(folder.Get()) ? Step::Removed : Step::Stuck;
    if (walk.depth == kMaxTreeDepth) {
        if (MoveUpToTheTop(walk, folder.Get())) return Step::Removed;
        ++walk.result.tooDeep;
        return Step::Stuck;
    }
    if (!Push(walk, folder.Get(), name, length)) return Step::Stuck;
    folder.Release();
    return Step::Descended;
}

Step TakeEntry(Walk& walk, const FILE_ID_BOTH_DIR_INFO& entry) {
    const size_t length = entry.FileNameLength / sizeof(wchar_t);
    const bool plainFolder =
        (entry.FileAttributes & FILE_ATTRIBUTE_DIRECTORY) && !CountsAsLink(entry.FileAttributes, entry.EaSize);
    if (plainFolder) return TakeFolder(walk, entry.FileName, length);
    return DeleteEntry(walk, entry.FileName, length) ? Step::Removed : Step::Stuck;
}

// One pass over the folder on top: its stuck entries passed over, the others removed, until
// one is a folder to walk into. True when the pass removed something or descended.
bool Pass(Walk& walk) {
    Level& top = Top(walk);
    uint32_t seen = 0;
    bool changed = false;
    // Listed through a handle of its own for each pass: Wine keeps a handle's listing from its
    // first read, which would never show a folder moved up into it since.
    const ScopedHandle fresh(ReOpenFile(top.folder, FILE_LIST_DIRECTORY | SYNCHRONIZE, kShareAll,
                                        FILE_FLAG_BACKUP_SEMANTICS | FILE_FLAG_OPEN_REPARSE_POINT));
    const HANDLE lister = fresh.IsValid() ? fresh.Get() : top.folder;
    FILE_INFO_BY_HANDLE_CLASS part = FileIdBothDirectoryRestartInfo;
    while (GetFileInformationByHandleEx(lister, part, walk.listing, sizeof walk.listing)) {
        part = FileIdBothDirectoryInfo;
        if (walk.observer) walk.observer->listed(walk.observer->context, walk.path);
        for (const BYTE* at = walk.listing;;) {
            const auto& entry = *reinterpret_cast<const FILE_ID_BOTH_DIR_INFO*>(at);
            const size_t length = entry.FileNameLength / sizeof(wchar_t);
            if (!IsDotEntry(entry.FileName, length) && seen++ >= top.stuck) {
                const Step step = TakeEntry(walk, entry);
                if (step == Step::Descended) return true;
                if (step == Step::Stuck) ++top.stuck;
                changed = changed || step == Step::Removed;
            }
            if (entry.NextEntryOffset == 0) break;
            at += entry.NextEntryOffset;
        }
    }
    return changed;
}

// The walk's one record, on the heap: its buffers are too large for a thread's stack.
class WalkRecord : NonCopyable {
public:
    WalkRecord() : memory_(HeapAlloc(GetProcessHeap(), 0, sizeof(Walk))) {
        if (memory_) walk_ = new (memory_) Walk();
    }
    ~WalkRecord() {
        if (walk_) walk_->~Walk();
        if (memory_) HeapFree(GetProcessHeap(), 0, memory_);
    }
    Walk* Get() const { return walk_; }

private:
    void* memory_;
    Walk* walk_ = nullptr;
};

TreeRemovalResult Remove(Walk& walk, HANDLE parent, const wchar_t* name, size_t nameLength,
                         const TreeWalkObserver* observer, const wchar_t* pathForObserver) {
    walk.observer = observer;
    walk.path[0] = L'\0';
    if (!PlaceOf(parent, walk.top)) return walk.result;
    if (pathForObserver && !CopyBounded(walk.path, kLongPathUnits, pathForObserver)) walk.path[0] = L'\0';
    // The folder itself is taken like any entry of its parent, which is not walked.
    walk.levels[0] = {parent, 0, wcslen(walk.path)};
    walk.depth = 1;
    const size_t before = walk.levels[0].pathLength;
    if (pathForObserver) {
        // The observer's path already names the folder: its parent's length is where it ends.
        walk.levels[0].pathLength = before >= nameLength + 1 ? before - nameLength - 1 : 0;
    }
    const Step first = TakeFolder(walk, name, nameLength);
    if (first != Step::Descended) return walk.result;
    while (walk.depth > 1) {
        if (!Pass(walk)) Pop(walk);
    }
    return walk.result;
}

}  // namespace

TreeRemovalResult RemoveTreeInFolder(HANDLE parent, const wchar_t* name, size_t nameLength,
                                     const TreeWalkObserver* observer, const wchar_t* pathForObserver) {
    const WalkRecord record;
    if (!record.Get()) return TreeRemovalResult();
    return Remove(*record.Get(), parent, name, nameLength, observer, pathForObserver);
}

namespace {

// The folder's full path split into its parent, opened as the system resolves it, and its name.
struct PlacedFolder {
    ScopedHandle parent;
    wchar_t full[kLongPathUnits];
    size_t nameStart = 0;
    size_t nameLength = 0;
};

bool PlaceFolder(const wchar_t* folder, PlacedFolder& placed) {
    const DWORD fullLength = GetFullPathNameW(folder, kLongPathUnits, placed.full, nullptr);
    if (fullLength == 0 || fullLength >= kLongPathUnits) return false;
    size_t end = fullLength;
    while (end > 0 && (placed.full[end - 1] == L'\\' || placed.full[end - 1] == L'/')) --end;
    size_t nameStart = end;
    while (nameStart > 0 && placed.full[nameStart - 1] != L'\\' && placed.full[nameStart - 1] != L'/') --nameStart;
    if (nameStart == 0 || nameStart == end) return false;  // a root is never a folder to remove
    placed.full[end] = L'\0';
    placed.nameStart = nameStart;
    placed.nameLength = end - nameStart;
    const wchar_t kept = placed.full[nameStart];
    placed.full[nameStart] = L'\0';
    placed.parent.Reset(CreateFileW(placed.full,
                                    FILE_LIST_DIRECTORY | FILE_TRAVERSE | FILE_READ_ATTRIBUTES | SYNCHRONIZE, kShareAll,
                                    nullptr, OPEN_EXISTING, FILE_FLAG_BACKUP_SEMANTICS, nullptr));
    placed.full[nameStart] = kept;
    return placed.parent.IsValid();
}

}  // namespace

void DeleteDirectoryTree(const wchar_t* folder, const TreeWalkObserver* observer) {
    wchar_t current[MAX_PATH];
    const DWORD currentLength = GetCurrentDirectoryW(MAX_PATH, current);
    const bool restorable = currentLength > 0 && currentLength < MAX_PATH;
    {
        PlacedFolder placed;
        if (PlaceFolder(folder, placed)) {
            // The current directory would keep a folder of the tree open; "C:" alone would name
            // the current directory itself whenever that lies on drive C.
            SetCurrentDirectoryW(L"C:\\");
            RemoveTreeInFolder(placed.parent.Get(), placed.full + placed.nameStart, placed.nameLength, observer,
                               placed.full);
        }
    }
    // Callers may still resolve relative paths against the current directory they had.
    if (restorable) SetCurrentDirectoryW(current);
}

void DeleteDirectoryTree(const wchar_t* folder) {
    DeleteDirectoryTree(folder, nullptr);
}
