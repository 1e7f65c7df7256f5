#pragma once

#include <windows.h>

#include <cstdint>

#include "base/handles.h"
#include "engine/switch_journal.h"

// The file phase as one change. Every new file is first written into a work folder inside the
// held install folder; only when all are written does the switch move what is in their way aside
// (renamed into the work folder, never copied) and the new files into place, by renames through
// the held folder. Until what was moved aside is deleted, the switch can be undone from its
// journal, and a run killed on the way is finished or undone by the next one.

// The work folder's name in the install folder.
extern const wchar_t kWorkFolderName[];

// A part of the work folder whose entries are numbered, held one sub-folder at a time.
class NumberedFolder {
public:
    NumberedFolder() = default;
    explicit NumberedFolder(HANDLE part) : part_(part) {}
    NumberedFolder(const NumberedFolder&) = delete;
    NumberedFolder& operator=(const NumberedFolder&) = delete;
    // The part to number entries in (null: none), the sub-folder held so far let go.
    void Attach(HANDLE part) {
        held_.Close();
        part_ = part;
    }
    // The sub-folder entry number lies in, made when make says so; INVALID_HANDLE_VALUE when it is
    // not there or cannot be made.
    HANDLE BucketOf(uint32_t number, bool make);

    static constexpr uint32_t kEntriesPerBucket = 256;

private:
    HANDLE part_ = nullptr;
    uint32_t bucket_ = 0;
    ScopedHandle held_;
};

class FileSwitch {
public:
    explicit FileSwitch(HANDLE installFolder) : install_(installFolder) {}
    ~FileSwitch() { CloseStagedFiles(); }
    FileSwitch(const FileSwitch&) = delete;
    FileSwitch& operator=(const FileSwitch&) = delete;

    // A work folder an earlier run left: a switch that had put every new file in place is
    // finished (what it moved aside deleted), any other is undone. True when that run had found
    // the folder to be an earlier installation of this product.
    bool RecoverEarlierRun();

    // Makes the work folder and its journal; own says the folder is this product's (the stale
    // entries go aside in the switch). False, with the stop recorded, when it cannot.
    bool Begin(bool own);

    // Writes every payload file into the work folder, each with one write from its resource. False
    // when any file could not be written (each recorded in the install outcome); jobFormDir is the
    // install directory in its job form, whose joined paths must fit a path record.
    bool StagePayload(const char* jobFormDir);

    // Moves the stale entries (own folders only), whatever stands at a payload path and the old
    // uninstall.dat aside, then the staged files into place. False, with the stop recorded and
    // every move undone, when anything in the way cannot be moved.
    bool Switch();

    // Whether the switch moved an earlier uninstall.dat aside.
    bool MovedUninstallData() const { return movedUninstallData_; }

    // Puts everything back as it was before the switch, from the journal.
    void Undo();

    // Removes the work folder with whatever is in it: the staged files after a failed staging, or
    // everything after an undo.
    void Abandon();

    // What was moved aside, deleted now; what cannot be yet (a running program's image) stays in
    // the work folder for the next run, or goes at the next restart where only administrators can
    // change the folders on the way (wideInstallDir, the full path of the held folder).
    enum class Leftovers { None, NextRun, AtRestart };
    Leftovers Finish(const wchar_t* wideInstallDir);

private:
    bool MoveAside(const wchar_t* relative, size_t length, bool stale);
    uint32_t FreeAsideNumber();
    bool MoveStaleEntriesAside();
    bool MoveObstaclesAside();
    bool PlaceStagedFiles();
    HANDLE FolderForNewFile(const wchar_t* relative, size_t& nameStart, DWORD& error);
    HANDLE TakeStagedFile(int32_t index, DWORD& error);
    void CloseStagedFiles();
    void CloseAll();

    HANDLE install_;
    ScopedHandle work_, staged_, aside_;
    NumberedFolder stagedParts_, asideParts_;
    SwitchJournal journal_;
    uint32_t asideCount_ = 0;
    bool own_ = false;
    bool asideHadEntries_ = false;
    bool installFolderWasEmpty_ = false;
    // The staged files, still open from their write so that the switch renames them through the
    // same handles (on the heap, one per payload file; at most kKeptStagedFiles are kept).
    HANDLE* stagedFiles_ = nullptr;
    bool movedUninstallData_ = false;
    // The folder of the last file placed, for the next in the same folder.
    ScopedHandle lastFolder_;
    wchar_t lastFolderPath_[MAX_PATH] = L"";
    size_t lastFolderLength_ = 0;
};
