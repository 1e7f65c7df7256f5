#include "engine/elevation.h"

#include "base/handles.h"

namespace {

bool ReadTokenElevation(HANDLE token, bool* elevated) {
    TOKEN_ELEVATION elevation = {};
    DWORD size = 0;
    if (!GetTokenInformation(token, TokenElevation, &elevation, sizeof elevation, &size)) return false;
    *elevated = elevation.TokenIsElevated != 0;
    return true;
}

}  // namespace

bool StartsThroughUserShell(const ElevationFacts& facts) {
    return facts.processElevated && facts.shellFound && !facts.shellElevated;
}

bool TokenIsElevated(HANDLE token) {
    bool elevated = false;
    return ReadTokenElevation(token, &elevated) && elevated;
}

bool ProcessIsElevated() {
    HANDLE token = nullptr;
    if (!OpenProcessToken(GetCurrentProcess(), TOKEN_QUERY, &token)) return false;
    const ScopedHandle owned(token);
    return TokenIsElevated(owned.Get());
}

ElevationFacts CurrentElevationFacts() {
    // Begins with no shell found, so every early return below leaves facts for which
    // StartsThroughUserShell answers false.
    ElevationFacts facts = {ProcessIsElevated(), false, false};

    DWORD shellId = 0;
    const HWND shellWindow = GetShellWindow();
    if (!shellWindow || GetWindowThreadProcessId(shellWindow, &shellId) == 0 || shellId == 0) return facts;
    ScopedHandle shell(OpenProcess(PROCESS_QUERY_LIMITED_INFORMATION, FALSE, shellId));
    if (!shell.IsValid()) return facts;
    HANDLE shellTokenHandle = nullptr;
    if (!OpenProcessToken(shell.Get(), TOKEN_QUERY, &shellTokenHandle)) return facts;
    ScopedHandle shellToken(shellTokenHandle);
    // A failed read leaves shellElevated false, which alone would look like an unelevated shell;
    // shellFound tells the two apart.
    facts.shellFound = ReadTokenElevation(shellToken.Get(), &facts.shellElevated);
    return facts;
}

ProductStart DecideProductStart(bool userDesktop, const ElevationFacts& facts) {
    if (!userDesktop) return ProductStart::NotAtAll;
    return StartsThroughUserShell(facts) ? ProductStart::ThroughUserShell : ProductStart::Directly;
}

bool UserDesktopInSession() {
    DWORD session = 0;
    if (!ProcessIdToSessionId(GetCurrentProcessId(), &session) || session == 0) return false;
    USEROBJECTFLAGS flags = {};
    const HWINSTA station = GetProcessWindowStation();
    return station && GetUserObjectInformationW(station, UOI_FLAGS, &flags, sizeof flags, nullptr) &&
           (flags.dwFlags & WSF_VISIBLE);
}
