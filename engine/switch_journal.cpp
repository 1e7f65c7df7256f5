#include "engine/switch_journal.h"

#include <cwchar>

#include "base/handles.h"
#include "engine/decimal_text.h"
#include "engine/folder_entries.h"

const wchar_t kJournalName[] = L"journal";
static_assert(sizeof kJournalName / sizeof kJournalName[0] - 1 == kJournalNameLength, "the name's length");

namespace {

// A journal larger than this was not written by a switch of this program.
constexpr DWORD kMaxJournalBytes = 64 * 1024 * 1024;
constexpr size_t kMaxNumberDigits = 10;

bool IsKind(wchar_t c) {
    switch (static_cast<JournalKind>(c)) {
        case JournalKind::Own:
        case JournalKind::Aside:
        case JournalKind::Folder:
        case JournalKind::Place:
        case JournalKind::Placed:
        case JournalKind::Kept: return true;
    }
    return false;
}

}  // namespace

size_t FormatJournalRecord(const JournalRecord& record, wchar_t* out, size_t outUnits) {
    wchar_t digits[kDecimalUnits];
    const size_t digitCount = FormatDecimal(record.number, digits);
    const size_t length = 2 + digitCount + 1 + record.pathLength + 2;
    if (length >= outUnits) return 0;
    size_t at = 0;
    out[at++] = static_cast<wchar_t>(record.kind);
    out[at++] = L' ';
    wmemcpy(out + at, digits, digitCount);
    at += digitCount;
    out[at++] = L' ';
    wmemcpy(out + at, record.path, record.pathLength);
    at += record.pathLength;
    out[at++] = L'\r';
    out[at++] = L'\n';
    out[at] = L'\0';
    return at;
}

bool JournalReader::Next(JournalRecord& record) {
    size_t end = at_;
    while (end + 1 < units_ && !(text_[end] == L'\r' && text_[end + 1] == L'\n')) ++end;
    if (end + 1 >= units_) return false;  // no line end: the last line was cut short
    const wchar_t* line = text_ + at_;
    const size_t length = end - at_;
    if (length < 4 || !IsKind(line[0]) || line[1] != L' ') return false;
    size_t i = 2;
    uint64_t number = 0;
    while (i < length && line[i] >= L'0' && line[i] <= L'9' && i - 2 < kMaxNumberDigits)
        number = number * 10 + uint64_t(line[i++] - L'0');
    if (i == 2 || i >= length || line[i] != L' ' || number > 0xFFFFFFFFu) return false;
    for (size_t c = i + 1; c < length; ++c)
        if (line[c] == L'\0' || line[c] == L'\r' || line[c] == L'\n') return false;
    record.kind = static_cast<JournalKind>(line[0]);
    record.number = uint32_t(number);
    record.path = line + i + 1;
    record.pathLength = length - i - 1;
    at_ = end + 2;
    return true;
}

DWORD SwitchJournal::Create(HANDLE workFolder) {
    Close();
    DWORD error = 0;
    // Always a new file: an earlier run's journal (or anything put at its name) is deleted by
    // name first, never written through. Readable meanwhile: an undo in this run reads it back.
    DeleteFileInFolder(workFolder, kJournalName, kJournalNameLength);
    const EntryRequest request = {GENERIC_WRITE, FILE_SHARE_READ, FILE_CREATE,
                                  FILE_NON_DIRECTORY_FILE | FILE_OPEN_REPARSE_POINT};
    file_.Reset(OpenEntry(workFolder, kJournalName, kJournalNameLength, request, error));
    return file_.IsValid() ? DWORD(ERROR_SUCCESS) : error;
}

bool SwitchJournal::Append(JournalKind kind, uint32_t number, const wchar_t* path, size_t pathLength) {
    if (!file_.IsValid()) return false;
    wchar_t line[MAX_PATH + 24];
    const size_t units = FormatJournalRecord({kind, number, path, pathLength}, line, sizeof line / sizeof line[0]);
    if (units == 0) return false;
    const DWORD bytes = DWORD(units * sizeof(wchar_t));
    DWORD written = 0;
    return WriteFile(file_.Get(), line, bytes, &written, nullptr) && written == bytes;
}

void SwitchJournal::Flush() {
    if (file_.IsValid()) FlushFileBuffers(file_.Get());
}

void SwitchJournal::Close() {
    file_.Close();
}

wchar_t* ReadJournal(HANDLE workFolder, size_t& units) {
    units = 0;
    const EntryRequest request = {GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE, FILE_OPEN, FILE_NON_DIRECTORY_FILE};
    DWORD error = 0;
    const ScopedHandle file(OpenEntry(workFolder, kJournalName, kJournalNameLength, request, error));
    if (!file.IsValid()) return nullptr;
    LARGE_INTEGER size = {};
    wchar_t* text = nullptr;
    if (GetFileSizeEx(file.Get(), &size) && size.QuadPart > 0 && size.QuadPart <= kMaxJournalBytes) {
        const DWORD bytes = DWORD(size.QuadPart);
        text = static_cast<wchar_t*>(HeapAlloc(GetProcessHeap(), 0, bytes + sizeof(wchar_t)));
        DWORD read = 0;
        if (text && ReadFile(file.Get(), text, bytes, &read, nullptr)) {
            units = read / sizeof(wchar_t);
        } else if (text) {
            HeapFree(GetProcessHeap(), 0, text);
            text = nullptr;
        }
    }
    return text;
}
