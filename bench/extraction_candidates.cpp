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
#include "engine/path_table.h"
#include "engine/payload_files.h"

namespace {

// One manifest entry made ready for its write: folders made, file created. An entry without a
// resource is finished here (its empty file); so is one whose path does not fit.
struct PreparedEntry {
    PayloadBytes payload;
    ScopedHandle file;
};

void PrepareEntry(const char* jobFormDir, int32_t index, FolderMaker& folders, PreparedEntry& entry) {
    entry.payload = PayloadBytes();
    entry.file.Close();
    wchar_t path[MAX_PATH];
    if (!JoinInstallPath(jobFormDir, PayloadManifest.entries[index], path, MAX_PATH)) return;
    folders.MakeFoldersOf(path);
    entry.payload = FindPayload(WORD(kFirstPayloadId + index), kPayloadType);
    if (!entry.payload.found) {
        WriteEmptyFile(path);
        return;
    }
    entry.file.Reset(CreatePayloadFile(path));
}

void WriteEntry(PreparedEntry& entry, FileCloser& closer) {
    if (!entry.file.IsValid()) return;
    WritePayload(entry.file.Get(), entry.payload);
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
    FolderMaker folders_;
    int32_t index_ = 0;
    PreparedEntry* entry_ = nullptr;
};

void ExtractInSequence(const char* jobFormDir, FileCloser& closer, PagePrefetcher& prefetcher) {
    FolderMaker folders;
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
