#pragma once

#include <windows.h>

// Whether a process runs with a full administrator token, and what follows from it for the
// programs the installer starts on the user's behalf.

// The facts the start rule reads, found by CurrentElevationFacts.
struct ElevationFacts {
    bool processElevated;  // this process runs elevated
    bool shellFound;       // the desktop shell runs and its token could be read
    bool shellElevated;    // the desktop shell runs elevated
};

// What an elevated installer starts for the user (the product, web pages, shell verbs) goes
// through the user's own desktop shell when that shell runs unelevated; otherwise the installer
// starts it itself. Pure.
bool StartsThroughUserShell(const ElevationFacts& facts);

ElevationFacts CurrentElevationFacts();

// True when the token is elevated; false also when it cannot be read.
bool TokenIsElevated(HANDLE token);
// The same for this process's own token.
bool ProcessIsElevated();
