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

// How the product is started after an install. Only where a user is: in a session without a
// user's desktop (session 0, where deployments as SYSTEM and services run, or a window station
// nobody sees) it is not started at all, never with the installer's own SYSTEM or administrator
// token; an elevated installer beside an unelevated shell starts it through that shell, as the
// user; otherwise (the shell runs as the installer does) it is started directly. Pure.
enum class ProductStart { Directly, ThroughUserShell, NotAtAll };
ProductStart DecideProductStart(bool userDesktop, const ElevationFacts& facts);

// True when the installer runs where a user's desktop can be: a session other than 0 and a
// window station that is shown (WSF_VISIBLE).
bool UserDesktopInSession();

// True when the token is elevated; false also when it cannot be read.
bool TokenIsElevated(HANDLE token);
// The same for this process's own token.
bool ProcessIsElevated();
