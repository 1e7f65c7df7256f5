#pragma once

#include <windows.h>

#include "base/handles.h"

// One installer at a time on the machine: every run mode takes the same named mutexes before it
// reports its start, and keeps them until the process ends. Two installs into one folder would
// otherwise remove and write each other's files. The name is held in three places: the session's
// own namespace (what earlier builds hold), the Global\ namespace (a SYSTEM deployment in session
// 0 and a user's wizard, or two remote-desktop users, see each other there), and, where the
// system has them, a private namespace bounded by the Administrators group, where a program
// without administrator rights cannot create the name first.

// True when this process now holds every mutex it could make (a name that cannot be made at all
// tells nothing of other installers and is passed over); false when another installer holds any
// of them, also one this process may not open (access denied: an elevated installer's).
bool TakeSingleInstanceMutex();

// What one attempt to make a named mutex says about other installers.
enum class MutexClaim { Taken, HeldByAnother, Unknown };

// From CreateMutexW's result and its last error. Pure.
MutexClaim ReadMutexClaim(bool created, DWORD lastError);

// The system's part, replaceable in tests: making a mutex, and the private namespace's calls
// (kernel32's, looked up at run time; Wine 8 exports none of them).
struct InstanceSystem {
    HANDLE (*createMutex)(const wchar_t* name, DWORD* lastError);
    HANDLE(WINAPI* createBoundary)(LPCWSTR name, ULONG flags);
    BOOL(WINAPI* addSid)(HANDLE* boundary, PSID sid);
    HANDLE(WINAPI* createNamespace)(LPSECURITY_ATTRIBUTES attributes, LPVOID boundary, LPCWSTR alias);
    HANDLE(WINAPI* openNamespace)(LPVOID boundary, LPCWSTR alias);
    BOOLEAN(WINAPI* closeNamespace)(HANDLE space, ULONG flags);
    VOID(WINAPI* deleteBoundary)(HANDLE boundary);
};
InstanceSystem RealInstanceSystem();

// The mutexes one run holds, each with its owner; the private namespace (closed through the
// system's call, so by ReleaseInstanceMutexes) is open while its mutex is held.
struct HeldInstanceMutexes {
    ScopedHandle local;
    ScopedHandle global;
    ScopedHandle privateOne;
    HANDLE space = nullptr;
};

// TakeSingleInstanceMutex over the given system: fills held on success (what could be made),
// leaves it empty when another installer holds a name.
bool TakeInstanceMutexes(const InstanceSystem& system, HeldInstanceMutexes& held);
void ReleaseInstanceMutexes(const InstanceSystem& system, HeldInstanceMutexes& held);

// The names, for tests and the README.
extern const wchar_t kSingleInstanceMutex[];
extern const wchar_t kGlobalInstanceMutex[];
extern const wchar_t kInstanceBoundary[];
extern const wchar_t kInstanceNamespace[];
