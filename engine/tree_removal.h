#pragma once

// Told after each part of a folder's listing has been read and before its entries are removed,
// with the folder's path: lets a test change the tree at exactly that moment.
struct TreeWalkObserver {
    void (*listed)(void* context, const wchar_t* folder);
    void* context;
};

// Removes a folder and everything in it, never through a link: every folder is held open while
// it is walked, without delete sharing, so nobody can rename it or put a link in its place; its
// entries are listed through that handle; each entry is opened without following a link and
// removed only when the handle resolves to its own place in the folder. Junctions and symbolic
// links are removed as links and never followed, also one swapped in after the listing.
// Failures are passed over; the folder stays when something inside stays. The folder is never
// current while it is removed: the process's current directory is on C:\ meanwhile and comes
// back afterwards, unless it lay inside the removed tree.
void DeleteDirectoryTree(const wchar_t* folder);
void DeleteDirectoryTree(const wchar_t* folder, const TreeWalkObserver* observer);
