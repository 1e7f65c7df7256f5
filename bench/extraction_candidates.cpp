// The ways of overlapping the extraction's file-system round trips that were measured against
// the engine's plain sequence (ExtractAllPayload) and not taken into the program: see
// bench/RESULTS.md. Each keeps what the plain sequence guarantees: files created and written in
// manifest order, one write each straight from its resource, folders and their log lines as
// there, an empty file for a missing resource, every failure passed over, every file closed
// before it returns.
#include "bench/extraction_candidates.h"

#include <cstring>
#include <cwchar>

#include "bench/file_closer.h"
#include "engine/code_page.h"
#include "engine/file_system.h"
#include "engine/path_table.h"

namespace {

constexpr wchar_t kPayloadType[] = L"IVT";

// installDir + entry as a wide path; false when the joined narrow path would not fit 259 bytes.
bool JoinInstallPath(const char* jobFormDir, const char* entry, wchar_t* out, size_t outUnits) {
    if (entry[0] == '/') ++entry;
    char joined[kPathRecordSize];
    const size_t dirLength = std::strlen(jobFormDir);
    const size_t entryLength = strnlen(entry, kPathRecordSize);
    if (dirLength + entryLength >= sizeof joined) return false;
    std::memcpy(joined, jobFormDir, dirLength);
    std::memcpy(joined + dirLength, entry, entryLength);
    joined[dirLength + entryLength] = '\0';
    return NarrowToWide(joined, out, outUnits);
}

// The length of the path up to and including its last separator: CreatePathDirectories makes
// exactly the folders before the separators, so paths that agree this far need the same folders.
size_t FolderPartLength(const wchar_t* path) {
    size_t length = 0;
    for (size_t i = 0; path[i] != L'\0'; ++i)
        if (path[i] == L'/' || path[i] == L'\\') length = i + 1;
    return length;
}

// As the engine: a new file first, else the existing one replaced.
HANDLE CreatePayloadFile(const wchar_t* path) {
    HANDLE file = CreateFileW(path, GENERIC_WRITE, 0, nullptr, CREATE_NEW, FILE_ATTRIBUTE_NORMAL, nullptr);
    if (file != INVALID_HANDLE_VALUE) return file;
    return CreateFileW(path, GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, FILE_ATTRIBUTE_NORMAL, nullptr);
}

bool WriteEmptyFile(const wchar_t* path) {
    BenchFile file;
    file.Reset(CreateFileW(path, GENERIC_WRITE, FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr, CREATE_ALWAYS,
                           FILE_ATTRIBUTE_NORMAL, nullptr));
    return file.IsValid();
}

struct PayloadBytes {
    bool found = false;
    const void* bytes = nullptr;
    DWORD size = 0;
};

PayloadBytes FindPayload(WORD id, const wchar_t* type) {
    HMODULE self = GetModuleHandleW(nullptr);
    HRSRC resource = FindResourceW(self, MAKEINTRESOURCEW(id), type);
    PayloadBytes payload;
    if (!resource) return payload;
    payload.found = true;
    HGLOBAL loaded = LoadResource(self, resource);
    payload.bytes = loaded ? LockResource(loaded) : nullptr;
    payload.size = SizeofResource(self, resource);
    return payload;
}

bool WriteAll(HANDLE file, const PayloadBytes& payload) {
    if (!payload.bytes) return false;
    DWORD written = 0;
    return WriteFile(file, payload.bytes, payload.size, &written, nullptr) && written == payload.size;
}

// One manifest entry made ready for its write: folders made, file created. An entry without a
// resource is finished here (its empty file); so is one whose path does not fit.
struct PreparedEntry {
    PayloadBytes payload;
    BenchFile file;
};

// The folders made for the previous entry: files of one folder follow each other in the
// payload, and asking for the same folders again costs a file-system round trip each.
struct FolderMemory {
    wchar_t made[MAX_PATH] = L"";
};

void MakeFolders(const wchar_t* path, FolderMemory& folders) {
    const size_t folderLength = FolderPartLength(path);
    const bool sameFolder =
        folderLength > 0 && wcsncmp(path, folders.made, folderLength) == 0 && folders.made[folderLength] == L'\0';
    if (sameFolder) return;
    folders.made[0] = L'\0';
    if (CreatePathDirectories(path)) {
        wmemcpy(folders.made, path, folderLength);
        folders.made[folderLength] = L'\0';
    }
}

void PrepareEntry(const char* jobFormDir, int32_t index, FolderMemory& folders, PreparedEntry& entry) {
    entry.payload = PayloadBytes();
    entry.file.Close();
    wchar_t path[MAX_PATH];
    if (!JoinInstallPath(jobFormDir, PayloadManifest.entries[index], path, MAX_PATH)) return;
    MakeFolders(path, folders);
    entry.payload = FindPayload(WORD(kFirstPayloadId + index), kPayloadType);
    if (!entry.payload.found) {
        WriteEmptyFile(path);
        return;
    }
    entry.file.Reset(CreatePayloadFile(path));
}

void WriteEntry(PreparedEntry& entry, FileCloser& closer) {
    if (!entry.file.IsValid()) return;
    WriteAll(entry.file.Get(), entry.payload);
    closer.Close(entry.file);
}

// Looks the next entry's resource up so its pages can come in while this one is written.
void PrefetchEntry(int32_t index, PagePrefetcher& prefetcher) {
    if (index >= PayloadManifest.count) return;
    const PayloadBytes next = FindPayload(WORD(kFirstPayloadId + index), kPayloadType);
    prefetcher.Ahead(next.bytes, next.size);
}

// Prepares the entry after the one being written on the system thread pool. One entry at a
// time and in manifest order, so folders, their log lines and files still come into being in
// that order; the caller waits for an entry before it writes it.
class EntryPreparer {
public:
    explicit EntryPreparer(const char* jobFormDir)
        : dir_(jobFormDir), work_(CreateThreadpoolWork(Run, this, nullptr)) {}
    ~EntryPreparer() {
        if (!work_) return;
        WaitForThreadpoolWorkCallbacks(work_, FALSE);
        CloseThreadpoolWork(work_);
    }
    EntryPreparer(const EntryPreparer&) = delete;
    EntryPreparer& operator=(const EntryPreparer&) = delete;

    // Prepares index into entry, on the pool when there is one.
    void Start(int32_t index, PreparedEntry& entry) {
        index_ = index;
        entry_ = &entry;
        if (work_) {
            SubmitThreadpoolWork(work_);
        } else {
            PrepareEntry(dir_, index_, folders_, *entry_);
        }
    }
    void Finish() {
        if (work_) WaitForThreadpoolWorkCallbacks(work_, FALSE);
    }

private:
    static void CALLBACK Run(PTP_CALLBACK_INSTANCE, void* self, PTP_WORK) {
        EntryPreparer* preparer = static_cast<EntryPreparer*>(self);
        PrepareEntry(preparer->dir_, preparer->index_, preparer->folders_, *preparer->entry_);
    }

    const char* dir_;
    PTP_WORK work_;
    FolderMemory folders_;
    int32_t index_ = 0;
    PreparedEntry* entry_ = nullptr;
};

void ExtractInSequence(const char* jobFormDir, FileCloser& closer, PagePrefetcher& prefetcher) {
    FolderMemory folders;
    PreparedEntry entry;
    for (int32_t i = 0; i < PayloadManifest.count; ++i) {
        PrepareEntry(jobFormDir, i, folders, entry);
        PrefetchEntry(i + 1, prefetcher);
        WriteEntry(entry, closer);
    }
}

void ExtractPreparedAhead(const char* jobFormDir, FileCloser& closer, PagePrefetcher& prefetcher) {
    if (PayloadManifest.count <= 0) return;
    EntryPreparer preparer(jobFormDir);
    PreparedEntry entries[2];
    preparer.Start(0, entries[0]);
    for (int32_t i = 0; i < PayloadManifest.count; ++i) {
        preparer.Finish();
        PreparedEntry& current = entries[i % 2];
        if (i + 1 < PayloadManifest.count) preparer.Start(i + 1, entries[(i + 1) % 2]);
        PrefetchEntry(i + 1, prefetcher);
        WriteEntry(current, closer);
    }
    preparer.Finish();
}

}  // namespace

void ExtractWithCandidates(const char* jobFormDir, const CandidateOptions& options) {
    // Declared first, so it goes last: every file is closed before the extraction returns.
    FileCloser closer(options.closeOffThread);
    PagePrefetcher prefetcher(options.prefetch);
    if (options.prepareAhead) {
        ExtractPreparedAhead(jobFormDir, closer, prefetcher);
    } else {
        ExtractInSequence(jobFormDir, closer, prefetcher);
    }
}
