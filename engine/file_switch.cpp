#include "engine/file_switch.h"

#include <cwchar>

#include "base/code_page.h"
#include "engine/decimal_text.h"
#include "engine/folder_entries.h"
#include "engine/install_outcome.h"
#include "engine/leftover_removal.h"
#include "engine/path_table.h"
#include "engine/payload_extraction.h"
#include "engine/payload_files.h"
#include "engine/tree_removal.h"
#include "engine/uninstall_data_layout.h"

const wchar_t kWorkFolderName[] = L".setup-work";

namespace {

constexpr size_t kWorkFolderNameLength = sizeof kWorkFolderName / sizeof kWorkFolderName[0] - 1;
constexpr wchar_t kStagedName[] = L"new";
constexpr wchar_t kAsideName[] = L"old";
constexpr size_t kPartNameLength = 3;
constexpr ULONG kShareAll = FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE;
constexpr ULONG kAsItself = FILE_OPEN_REPARSE_POINT;
constexpr ACCESS_MASK kMoveAccess = DELETE | FILE_READ_ATTRIBUTES | SYNCHRONIZE;
// Staged files kept open for the switch; the rest are opened again by name (each open handle is
// a file descriptor under Wine).
constexpr int32_t kKeptStagedFiles = 4096;

// True when the folder holds nothing at all: nothing can stand in a new file's way.
bool HoldsNothing(HANDLE folder) {
    // A handle of its own: Wine keeps a handle's listing from its first read.
    const ScopedHandle lister(ReOpenFile(folder, FILE_LIST_DIRECTORY | SYNCHRONIZE, kShareAll,
                                         FILE_FLAG_BACKUP_SEMANTICS | FILE_FLAG_OPEN_REPARSE_POINT));
    if (!lister.IsValid()) return false;
    alignas(LONGLONG) BYTE listing[4096];
    if (!GetFileInformationByHandleEx(lister.Get(), FileIdBothDirectoryRestartInfo, listing, sizeof listing))
        return GetLastError() == ERROR_NO_MORE_FILES;
    for (const BYTE* at = listing;;) {
        const auto& entry = *reinterpret_cast<const FILE_ID_BOTH_DIR_INFO*>(at);
        const size_t length = entry.FileNameLength / sizeof(wchar_t);
        const bool dot = (length == 1 && entry.FileName[0] == L'.') ||
                         (length == 2 && entry.FileName[0] == L'.' && entry.FileName[1] == L'.');
        if (!dot) return false;
        if (entry.NextEntryOffset == 0) break;
        at += entry.NextEntryOffset;
    }
    return !GetFileInformationByHandleEx(lister.Get(), FileIdBothDirectoryInfo, listing, sizeof listing);
}

// A staged or moved-aside entry's name: its number in decimal.
struct NumberName {
    wchar_t text[kDecimalUnits];
    size_t length;
};

NumberName NameOf(uint32_t number) {
    NumberName name;
    name.length = FormatDecimal(number, name.text);
    return name;
}

// A relative path of a table (code page 936) in wide form without a trailing separator.
bool WideRelative(const char* entry, wchar_t* out, size_t& length) {
    if (entry[0] == '/') ++entry;
    if (!NarrowToWide(entry, out, MAX_PATH)) return false;
    length = wcslen(out);
    while (length > 0 && IsPathSeparator(out[length - 1])) out[--length] = L'\0';
    return length > 0;
}

// The relative path back in code page 936, for the outcome's messages.
void NarrowRelative(const wchar_t* relative, size_t length, char* out, size_t outSize) {
    wchar_t copy[MAX_PATH];
    const size_t units = length < MAX_PATH ? length : MAX_PATH - 1;
    wmemcpy(copy, relative, units);
    copy[units] = L'\0';
    if (!WideToNarrow(copy, out, outSize)) out[0] = '\0';
}

void RecordStop(InstallStop stop, const wchar_t* relative, size_t length, DWORD error) {
    char what[MAX_PATH];
    NarrowRelative(relative, length, what, sizeof what);
    RecordInstallStop(stop, what, error);
}

// The folder holding relative's last name (not made), and where that name starts.
HANDLE ParentOf(HANDLE install, const wchar_t* relative, size_t length, bool make, size_t& nameStart, DWORD& error) {
    wchar_t path[MAX_PATH];
    if (length >= MAX_PATH) {
        error = ERROR_FILENAME_EXCED_RANGE;
        return INVALID_HANDLE_VALUE;
    }
    wmemcpy(path, relative, length);
    path[length] = L'\0';
    size_t failedEnd = 0;
    return OpenFoldersOf(install, path, make, nameStart, failedEnd, error);
}

// An entry opened as itself, to be moved: INVALID_HANDLE_VALUE with error when it is not there
// (ERROR_FILE_NOT_FOUND), cannot be opened so, does not lie there (a link Wine opened as its
// target) or is a read-only file, which its user has kept from being replaced.
HANDLE OpenToMove(HANDLE folder, const wchar_t* name, size_t length, DWORD& error) {
    const EntryRequest request = {kMoveAccess, kShareAll, FILE_OPEN, kAsItself};
    ScopedHandle entry(OpenEntry(folder, name, length, request, error));
    if (!entry.IsValid()) {
        if (error == ERROR_PATH_NOT_FOUND) error = ERROR_FILE_NOT_FOUND;
        return INVALID_HANDLE_VALUE;
    }
    if (!LiesInFolder(folder, entry.Get(), name, length)) {
        error = ERROR_CANT_RESOLVE_FILENAME;
        return INVALID_HANDLE_VALUE;
    }
    FILE_BASIC_INFO basic = {};
    if (GetFileInformationByHandleEx(entry.Get(), FileBasicInfo, &basic, sizeof basic) &&
        (basic.FileAttributes & FILE_ATTRIBUTE_READONLY) && !(basic.FileAttributes & FILE_ATTRIBUTE_DIRECTORY)) {
        error = ERROR_ACCESS_DENIED;
        return INVALID_HANDLE_VALUE;
    }
    return entry.Release();
}

bool EntryExists(HANDLE folder, const wchar_t* name, size_t length) {
    const EntryRequest request = {FILE_READ_ATTRIBUTES, kShareAll, FILE_OPEN, kAsItself};
    DWORD error = 0;
    const ScopedHandle entry(OpenEntry(folder, name, length, request, error));
    return entry.IsValid();
}

HANDLE OpenPart(HANDLE work, const wchar_t* name, bool make, DWORD& error) {
    return OpenOrMakeFolder(work, name, kPartNameLength, make, error);
}

}  // namespace

// Entry n lies in the sub-folder n / 256 of its part: Wine looks through a whole folder for a
// name's other cases each time one is made in it, so a folder of every payload file would make
// the staging of a product of many files take the square of their number.
HANDLE NumberedFolder::BucketOf(uint32_t number, bool make) {
    const uint32_t bucket = number / kEntriesPerBucket;
    if (held_.IsValid() && bucket == bucket_) return held_.Get();
    held_.Close();
    if (!part_) return INVALID_HANDLE_VALUE;
    const NumberName name = NameOf(bucket);
    DWORD error = 0;
    held_.Reset(OpenOrMakeFolder(part_, name.text, name.length, make, error));
    bucket_ = bucket;
    return held_.IsValid() ? held_.Get() : INVALID_HANDLE_VALUE;
}

namespace {

// The journal's records, read into an array on the heap for walking back.
class JournalRecords : NonCopyable {
public:
    explicit JournalRecords(HANDLE work) : text_(ReadJournal(work, units_)) {
        if (!text_) return;
        size_t count = 0;
        JournalRecord record;
        for (JournalReader reader(text_, units_); reader.Next(record);) ++count;
        if (count == 0) return;
        records_ = static_cast<JournalRecord*>(HeapAlloc(GetProcessHeap(), 0, count * sizeof(JournalRecord)));
        if (!records_) return;
        JournalReader reader(text_, units_);
        while (count_ < count && reader.Next(records_[count_])) ++count_;
    }
    ~JournalRecords() {
        if (records_) HeapFree(GetProcessHeap(), 0, records_);
        if (text_) HeapFree(GetProcessHeap(), 0, text_);
    }
    bool Found() const { return text_ != nullptr; }
    size_t Count() const { return count_; }
    const JournalRecord& operator[](size_t i) const { return records_[i]; }
    bool Has(JournalKind kind) const {
        for (size_t i = 0; i < count_; ++i)
            if (records_[i].kind == kind) return true;
        return false;
    }

private:
    size_t units_ = 0;
    wchar_t* text_;
    JournalRecord* records_ = nullptr;
    size_t count_ = 0;
};

// One record walked back: a placed file back to the staged files, a folder made for new files
// removed when it is empty again, a moved-aside entry back to its place.
void UndoRecord(HANDLE install, NumberedFolder& stagedParts, NumberedFolder& asideParts, const JournalRecord& record) {
    const NumberName number = NameOf(record.number);
    size_t nameStart = 0;
    DWORD error = 0;
    switch (record.kind) {
        case JournalKind::Place: {
            const HANDLE staged = stagedParts.BucketOf(record.number, true);
            if (staged == INVALID_HANDLE_VALUE || EntryExists(staged, number.text, number.length)) return;  // never moved
            const ScopedHandle parent(ParentOf(install, record.path, record.pathLength, false, nameStart, error));
            if (!parent.IsValid()) return;
            const ScopedHandle placed(
                OpenToMove(parent.Get(), record.path + nameStart, record.pathLength - nameStart, error));
            if (placed.IsValid()) MoveEntryInto(placed.Get(), staged, number.text, number.length);
            return;
        }
        case JournalKind::Folder: {
            const ScopedHandle parent(ParentOf(install, record.path, record.pathLength, false, nameStart, error));
            if (!parent.IsValid()) return;
            const EntryRequest request = {kMoveAccess, kShareAll, FILE_OPEN, FILE_DIRECTORY_FILE | kAsItself};
            const ScopedHandle made(OpenEntry(parent.Get(), record.path + nameStart, record.pathLength - nameStart,
                                              request, error));
            if (made.IsValid()) DeleteByHandle(made.Get());  // refused while anything is inside
            return;
        }
        case JournalKind::Aside: {
            const HANDLE aside = asideParts.BucketOf(record.number, false);
            if (aside == INVALID_HANDLE_VALUE) return;  // never moved
            const EntryRequest request = {kMoveAccess, kShareAll, FILE_OPEN, kAsItself};
            const ScopedHandle moved(OpenEntry(aside, number.text, number.length, request, error));
            if (!moved.IsValid()) return;  // never moved
            const ScopedHandle parent(ParentOf(install, record.path, record.pathLength, true, nameStart, error));
            if (parent.IsValid())
                MoveEntryInto(moved.Get(), parent.Get(), record.path + nameStart, record.pathLength - nameStart);
            return;
        }
        case JournalKind::Own:
        case JournalKind::Placed:
        case JournalKind::Kept: return;
    }
}

// staged and aside are the work folder's parts, held by the caller.
void UndoFromJournal(HANDLE install, HANDLE work, HANDLE staged, HANDLE aside) {
    const JournalRecords records(work);
    NumberedFolder stagedParts(staged);
    NumberedFolder asideParts(aside);
    for (size_t i = records.Count(); i > 0; --i) UndoRecord(install, stagedParts, asideParts, records[i - 1]);
}

void UndoFromJournal(HANDLE install, HANDLE work) {
    DWORD error = 0;
    const ScopedHandle staged(OpenPart(work, kStagedName, true, error));
    const ScopedHandle aside(OpenPart(work, kAsideName, true, error));
    if (staged.IsValid() && aside.IsValid()) UndoFromJournal(install, work, staged.Get(), aside.Get());
}

void RemoveWorkFolder(HANDLE install) {
    RemoveTreeInFolder(install, kWorkFolderName, kWorkFolderNameLength);
}

}  // namespace

bool FileSwitch::RecoverEarlierRun() {
    DWORD error = 0;
    ScopedHandle work(OpenOrMakeFolder(install_, kWorkFolderName, kWorkFolderNameLength, false, error));
    if (!work.IsValid()) return false;
    bool own = false;
    bool placed = false;
    {
        const JournalRecords records(work.Get());
        own = records.Has(JournalKind::Own);
        placed = records.Has(JournalKind::Placed) || records.Has(JournalKind::Kept);
    }
    // Every new file was in place: what stays is to delete what was moved aside. Otherwise the
    // earlier version is put back whole.
    if (!placed) UndoFromJournal(install_, work.Get());
    work.Close();
    RemoveWorkFolder(install_);
    return own;
}

bool FileSwitch::Begin(bool own) {
    own_ = own;
    installFolderWasEmpty_ = HoldsNothing(install_);
    DWORD error = 0;
    work_.Reset(OpenOrMakeFolder(install_, kWorkFolderName, kWorkFolderNameLength, true, error));
    if (work_.IsValid()) {
        FILE_BASIC_INFO basic = {};
        basic.FileAttributes = FILE_ATTRIBUTE_HIDDEN | FILE_ATTRIBUTE_DIRECTORY;
        SetFileInformationByHandle(work_.Get(), FileBasicInfo, &basic, sizeof basic);
        staged_.Reset(OpenPart(work_.Get(), kStagedName, true, error));
    }
    if (staged_.IsValid()) {
        asideHadEntries_ = EntryExists(work_.Get(), kAsideName, kPartNameLength);
        aside_.Reset(OpenPart(work_.Get(), kAsideName, true, error));
    }
    stagedParts_.Attach(staged_.IsValid() ? staged_.Get() : nullptr);
    asideParts_.Attach(aside_.IsValid() ? aside_.Get() : nullptr);
    if (aside_.IsValid()) error = journal_.Create(work_.Get());
    if (aside_.IsValid() && error == ERROR_SUCCESS &&
        (!own || journal_.Append(JournalKind::Own, 0, L"", 0)))
        return true;
    RecordInstallStop(InstallStop::WorkFolder, ".setup-work", error != ERROR_SUCCESS ? error : DWORD(ERROR_WRITE_FAULT));
    Abandon();
    return false;
}

bool FileSwitch::StagePayload(const char* jobFormDir) {
    if (PayloadManifest.count > 0)
        stagedFiles_ = static_cast<HANDLE*>(HeapAlloc(GetProcessHeap(), 0, size_t(PayloadManifest.count) * sizeof(HANDLE)));
    bool whole = true;
    int32_t keptLimit = kKeptStagedFiles;
    wchar_t path[MAX_PATH];
    for (int32_t i = 0; i < PayloadManifest.count; ++i) {
        if (stagedFiles_) stagedFiles_[i] = INVALID_HANDLE_VALUE;
        const char* entry = PayloadManifest.entries[i];
        // The joined path must fit a path record, as every later step names the file by it.
        if (!JoinInstallPath(jobFormDir, entry, path, MAX_PATH)) {
            RecordFileNotWritten(entry, ERROR_FILENAME_EXCED_RANGE);
            whole = false;
            continue;
        }
        const NumberName name = NameOf(uint32_t(i));
        HANDLE kept = INVALID_HANDLE_VALUE;
        const HANDLE bucket = stagedParts_.BucketOf(uint32_t(i), true);
        DWORD error = bucket == INVALID_HANDLE_VALUE
                          ? DWORD(ERROR_CANNOT_MAKE)
                          : WriteNewPayloadFileKept(bucket, name.text, name.length, WORD(kFirstPayloadId + i),
                                                    kPayloadType, &kept);
        if (error == ERROR_TOO_MANY_OPEN_FILES && stagedFiles_) {
            // The handles kept so far are what ran out (Wine's file descriptors): none are kept
            // from here on, and the file is made again.
            for (int32_t k = 0; k < i; ++k) {
                if (stagedFiles_[k] != INVALID_HANDLE_VALUE) CloseHandle(stagedFiles_[k]);
                stagedFiles_[k] = INVALID_HANDLE_VALUE;
            }
            keptLimit = 0;
            error = WriteNewPayloadFileKept(bucket, name.text, name.length, WORD(kFirstPayloadId + i), kPayloadType,
                                            &kept);
        }
        if (error != ERROR_SUCCESS) {
            RecordFileNotWritten(entry, error);
            whole = false;
        }
        if (stagedFiles_ && i < keptLimit)
            stagedFiles_[i] = kept;
        else if (kept != INVALID_HANDLE_VALUE)
            CloseHandle(kept);
    }
    return whole;
}

HANDLE FileSwitch::TakeStagedFile(int32_t index, DWORD& error) {
    if (stagedFiles_ && stagedFiles_[index] != INVALID_HANDLE_VALUE) {
        const HANDLE kept = stagedFiles_[index];
        stagedFiles_[index] = INVALID_HANDLE_VALUE;
        error = ERROR_SUCCESS;
        return kept;
    }
    const NumberName name = NameOf(uint32_t(index));
    const HANDLE bucket = stagedParts_.BucketOf(uint32_t(index), false);
    if (bucket == INVALID_HANDLE_VALUE) {
        error = ERROR_FILE_NOT_FOUND;
        return INVALID_HANDLE_VALUE;
    }
    const EntryRequest request = {kMoveAccess, 0, FILE_OPEN, FILE_NON_DIRECTORY_FILE | kAsItself};
    return OpenEntry(bucket, name.text, name.length, request, error);
}

void FileSwitch::CloseStagedFiles() {
    if (!stagedFiles_) return;
    for (int32_t i = 0; i < PayloadManifest.count; ++i)
        if (stagedFiles_[i] != INVALID_HANDLE_VALUE) CloseHandle(stagedFiles_[i]);
    HeapFree(GetProcessHeap(), 0, stagedFiles_);
    stagedFiles_ = nullptr;
}

bool FileSwitch::MoveAside(const wchar_t* relative, size_t length, bool stale) {
    size_t nameStart = 0;
    DWORD error = 0;
    ScopedHandle parent(ParentOf(install_, relative, length, false, nameStart, error));
    if (!parent.IsValid()) return true;  // nothing there to move
    const ScopedHandle entry(OpenToMove(parent.Get(), relative + nameStart, length - nameStart, error));
    if (!entry.IsValid() && error == ERROR_FILE_NOT_FOUND) return true;
    // A stale entry that cannot be moved stays where it is, as one that cannot be deleted would.
    if (!entry.IsValid() && stale) return true;
    // In a folder that is not this product's, nothing that is there is moved or replaced.
    if (entry.IsValid() && !own_ && !stale) error = ERROR_FILE_EXISTS;
    if (entry.IsValid() && error != ERROR_FILE_EXISTS) {
        const uint32_t number = FreeAsideNumber();
        const NumberName name = NameOf(number);
        if (!journal_.Append(JournalKind::Aside, number, relative, length)) {
            error = ERROR_WRITE_FAULT;
        } else {
            const HANDLE bucket = asideParts_.BucketOf(number, true);
            error = bucket == INVALID_HANDLE_VALUE ? DWORD(ERROR_CANNOT_MAKE)
                                                   : MoveEntryInto(entry.Get(), bucket, name.text, name.length);
            if (error == ERROR_SUCCESS || stale) return true;
        }
    }
    RecordStop(own_ ? InstallStop::CannotReplace : InstallStop::InTheWay, relative, length, error);
    return false;
}

uint32_t FileSwitch::FreeAsideNumber() {
    // What an earlier run could not delete yet may still hold some numbers.
    while (asideHadEntries_) {
        const NumberName name = NameOf(asideCount_);
        const HANDLE bucket = asideParts_.BucketOf(asideCount_, false);
        if (bucket == INVALID_HANDLE_VALUE || !EntryExists(bucket, name.text, name.length)) break;
        ++asideCount_;
    }
    return asideCount_++;
}

bool FileSwitch::MoveStaleEntriesAside() {
    wchar_t relative[MAX_PATH];
    size_t length = 0;
    for (int32_t i = 0; i < StaleFileList.count; ++i) {
        if (!WideRelative(StaleFileList.entries[i], relative, length)) continue;
        MoveAside(relative, length, true);
    }
    return true;
}

// Whatever stands at a payload path, or where one of its folders must be, goes aside. In a
// folder that held nothing, nothing can: what appears meanwhile makes its file's rename fail.
bool FileSwitch::MoveObstaclesAside() {
    wchar_t relative[MAX_PATH];
    size_t length = 0;
    for (int32_t i = 0; i < PayloadManifest.count && !installFolderWasEmpty_; ++i) {
        if (!WideRelative(PayloadManifest.entries[i], relative, length)) continue;
        // Each folder on the way, then the name itself.
        for (size_t end = 1; end <= length; ++end) {
            if (end < length && !IsPathSeparator(relative[end])) continue;
            size_t nameStart = 0;
            DWORD error = 0;
            ScopedHandle parent(ParentOf(install_, relative, end, false, nameStart, error));
            if (!parent.IsValid()) break;
            const EntryRequest probe = {FILE_READ_ATTRIBUTES, kShareAll, FILE_OPEN, kAsItself};
            ScopedHandle entry(OpenEntry(parent.Get(), relative + nameStart, end - nameStart, probe, error));
            if (!entry.IsValid()) break;  // not there: nothing in the way from here on
            const bool folderOnTheWay = end < length;
            if (folderOnTheWay) {
                FILE_ATTRIBUTE_TAG_INFO info = {};
                const bool plainFolder =
                    GetFileInformationByHandleEx(entry.Get(), FileAttributeTagInfo, &info, sizeof info) &&
                    (info.FileAttributes & FILE_ATTRIBUTE_DIRECTORY) && !IsLink(entry.Get()) &&
                    LiesInFolder(parent.Get(), entry.Get(), relative + nameStart, end - nameStart);
                if (plainFolder) continue;
            }
            entry.Close();
            parent.Close();
            if (!MoveAside(relative, end, false)) return false;
            break;
        }
    }
    if (own_ && EntryExists(install_, kUninstallDataFileName, kUninstallDataFileNameLength)) {
        if (!MoveAside(kUninstallDataFileName, kUninstallDataFileNameLength, false)) return false;
        movedUninstallData_ = true;
    }
    return true;
}

HANDLE FileSwitch::FolderForNewFile(const wchar_t* relative, size_t& nameStart, DWORD& error) {
    const size_t folderLength = FolderPartLength(relative, wcslen(relative));
    nameStart = folderLength;
    if (folderLength == 0) return install_;
    if (lastFolder_.IsValid() && folderLength == lastFolderLength_ &&
        wcsncmp(relative, lastFolderPath_, folderLength) == 0)
        return lastFolder_.Get();
    lastFolder_.Close();
    lastFolderLength_ = 0;
    HANDLE at = install_;
    ScopedHandle owned;
    size_t start = 0;
    for (size_t i = 0; i < folderLength; ++i) {
        if (!IsPathSeparator(relative[i])) continue;
        if (i > start) {
            HANDLE next = OpenOrMakeFolder(at, relative + start, i - start, false, error);
            if (next == INVALID_HANDLE_VALUE && error == ERROR_FILE_NOT_FOUND) {
                // Written down before it is made, so an undo removes it again.
                if (!journal_.Append(JournalKind::Folder, 0, relative, i)) {
                    error = ERROR_WRITE_FAULT;
                    return INVALID_HANDLE_VALUE;
                }
                next = OpenOrMakeFolder(at, relative + start, i - start, true, error);
            }
            if (next == INVALID_HANDLE_VALUE) return next;
            owned.Reset(next);
            at = next;
        }
        start = i + 1;
    }
    lastFolder_.Reset(owned.Release());
    wmemcpy(lastFolderPath_, relative, folderLength);
    lastFolderLength_ = folderLength;
    return lastFolder_.Get();
}

bool FileSwitch::PlaceStagedFiles() {
    wchar_t relative[MAX_PATH];
    size_t length = 0;
    for (int32_t i = 0; i < PayloadManifest.count; ++i) {
        if (!WideRelative(PayloadManifest.entries[i], relative, length)) continue;
        size_t nameStart = 0;
        DWORD error = 0;
        const HANDLE folder = FolderForNewFile(relative, nameStart, error);
        if (folder != INVALID_HANDLE_VALUE) {
            const ScopedHandle file(TakeStagedFile(i, error));
            if (file.IsValid() && !journal_.Append(JournalKind::Place, uint32_t(i), relative, length))
                error = ERROR_WRITE_FAULT;
            else if (file.IsValid())
                error = MoveEntryInto(file.Get(), folder, relative + nameStart, length - nameStart);
        }
        if (error != ERROR_SUCCESS) {
            RecordStop(own_ ? InstallStop::CannotReplace : InstallStop::InTheWay, relative, length, error);
            return false;
        }
    }
    return true;
}

// Nothing here waits for the disk: a flush of the journal would first write out every staged
// byte (the file system keeps data ahead of the names that point to it), and the switch is
// written down before each rename, which is what a killed process leaves behind.
bool FileSwitch::Switch() {
    const bool switched = (!own_ || MoveStaleEntriesAside()) && MoveObstaclesAside() && PlaceStagedFiles() &&
                          journal_.Append(JournalKind::Placed, 0, L"", 0);
    lastFolder_.Close();
    CloseStagedFiles();
    if (!switched) {
        Undo();
        return false;
    }
    return true;
}

void FileSwitch::Undo() {
    lastFolder_.Close();
    CloseStagedFiles();
    stagedParts_.Attach(staged_.IsValid() ? staged_.Get() : nullptr);
    asideParts_.Attach(aside_.IsValid() ? aside_.Get() : nullptr);
    if (work_.IsValid() && staged_.IsValid() && aside_.IsValid())
        UndoFromJournal(install_, work_.Get(), staged_.Get(), aside_.Get());
    movedUninstallData_ = false;
}

void FileSwitch::CloseAll() {
    CloseStagedFiles();
    lastFolder_.Close();
    journal_.Close();
    stagedParts_.Attach(nullptr);
    asideParts_.Attach(nullptr);
    staged_.Close();
    aside_.Close();
    work_.Close();
}

void FileSwitch::Abandon() {
    CloseAll();
    RemoveWorkFolder(install_);
}

FileSwitch::Leftovers FileSwitch::Finish(const wchar_t* wideInstallDir) {
    stagedParts_.Attach(nullptr);
    asideParts_.Attach(nullptr);
    staged_.Close();
    aside_.Close();
    lastFolder_.Close();
    if (work_.IsValid()) RemoveTreeInFolder(work_.Get(), kAsideName, kPartNameLength);
    const bool left = work_.IsValid() && EntryExists(work_.Get(), kAsideName, kPartNameLength);
    if (!left) {
        Abandon();
        return Leftovers::None;
    }
    // Marked, so that the next run deletes it rather than taking it for a killed run's switch.
    journal_.Append(JournalKind::Kept, 0, L"", 0);
    journal_.Flush();
    RemoveTreeInFolder(work_.Get(), kStagedName, kPartNameLength);
    CloseAll();
    return ScheduleRemovalAtRestart(wideInstallDir, kWorkFolderName) ? Leftovers::AtRestart : Leftovers::NextRun;
}
