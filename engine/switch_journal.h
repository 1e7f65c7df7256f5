#pragma once

#include <windows.h>

#include <cstddef>
#include <cstdint>

#include "base/handles.h"

// The journal of a switch: a small file in the install folder's work folder that says what the
// switch has moved, so that a run killed in the middle is finished or undone by the next one.
// UTF-16 text, one record per line ("<kind> <number> <relative path>"), appended as the switch
// goes; a move is written down before it is made, so the journal never lacks a move that was made.

enum class JournalKind : wchar_t {
    Own = L'O',      // the folder was an earlier installation of this product when the run began
    Aside = L'A',    // <relative path> moved to the aside folder as <number>
    Folder = L'F',   // <relative path> made as a folder for a new file
    Place = L'P',    // staged file <number> moved to <relative path>
    Placed = L'D',   // every new file is in place: from here on the switch is finished, not undone
    Kept = L'K',     // the run ended; what was moved aside could not all be deleted yet
};

struct JournalRecord {
    JournalKind kind;
    uint32_t number;
    const wchar_t* path;  // into the journal's text, not terminated
    size_t pathLength;
};

// "<kind> <number> <path>\r\n" into out; the line's length in units, 0 when it does not fit.
size_t FormatJournalRecord(const JournalRecord& record, wchar_t* out, size_t outUnits);

// Every well-formed record of a journal's text, in order; a line cut short by a kill, or any
// line of another form, ends the reading there. Pure.
class JournalReader {
public:
    JournalReader(const wchar_t* text, size_t units) : text_(text), units_(units) {}
    bool Next(JournalRecord& record);

private:
    const wchar_t* text_;
    size_t units_;
    size_t at_ = 0;
};

// The journal file of a work folder.
class SwitchJournal {
public:
    SwitchJournal() = default;
    SwitchJournal(const SwitchJournal&) = delete;
    SwitchJournal& operator=(const SwitchJournal&) = delete;

    // A new, empty journal in the work folder; 0 or the system error code.
    DWORD Create(HANDLE workFolder);
    // Appends one record; false when it could not be written whole (the caller must not make
    // the move it describes).
    bool Append(JournalKind kind, uint32_t number, const wchar_t* path, size_t pathLength);
    // Makes what was written so far durable, at the points a power cut must not reorder.
    void Flush();
    void Close();

private:
    ScopedHandle file_;
};

// The journal's whole text from an existing work folder, on the process heap (HeapFree it);
// null when there is none or it cannot be read.
wchar_t* ReadJournal(HANDLE workFolder, size_t& units);

// The journal's file name inside the work folder.
extern const wchar_t kJournalName[];
constexpr size_t kJournalNameLength = 7;
