#pragma once

#include <windows.h>

#include <cstddef>
#include <cstdint>

// Told after each part of a folder's listing has been read and before its entries are removed,
// with the folder's path: lets a test change the tree at exactly that moment.
struct TreeWalkObserver {
    void (*listed)(void* context, const wchar_t* folder);
    void* context;
};

// What a removal left: folders deeper than the walk goes (kMaxTreeDepth below the removed one)
// that could not be moved up into the removed folder to be walked from there, passed over with
// everything in them.
struct TreeRemovalResult {
    uint32_t tooDeep = 0;
};

// How deep the walk goes: it holds one handle per level and no more, whatever the tree holds.
constexpr size_t kMaxTreeDepth = 64;

// Removes the folder name inside the open folder parent and everything in it, never through a
// link, without recursion and in a bounded amount of memory: every folder is reached through
// its parent's handle and held open while it is walked, without delete sharing, so nobody can
// rename it or put a link in its place; its entries are listed through that handle; each entry
// is opened as itself and deleted by its handle only when it lies in that folder. Junctions and
// symbolic links are removed as links and never followed, also one swapped in after the
// listing; Wine's Unix links, which open as their targets, stay. Failures are passed over; a
// folder stays when something inside stays. pathForObserver names the folder for the observer.
TreeRemovalResult RemoveTreeInFolder(HANDLE parent, const wchar_t* name, size_t nameLength,
                                     const TreeWalkObserver* observer = nullptr,
                                     const wchar_t* pathForObserver = nullptr);

// The same for a folder given by its path (its parent as the system resolves it: a link above
// the folder is the caller's choice). The folder is never current while it is removed: the
// process's current directory is on C:\ meanwhile and comes back afterwards, unless it lay
// inside the removed tree.
void DeleteDirectoryTree(const wchar_t* folder);
void DeleteDirectoryTree(const wchar_t* folder, const TreeWalkObserver* observer);
