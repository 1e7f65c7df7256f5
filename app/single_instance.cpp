#include "app/single_instance.h"

#include "base/bounded_copy.h"
#include "engine/edition.h"

const wchar_t kSingleInstanceMutex[] = EDITION_INSTANCE_MUTEX;
const wchar_t kGlobalInstanceMutex[] = EDITION_GLOBAL_INSTANCE_MUTEX;
const wchar_t kInstanceBoundary[] = EDITION_INSTANCE_BOUNDARY;
const wchar_t kInstanceNamespace[] = EDITION_INSTANCE_NAMESPACE;

namespace {

constexpr size_t kPrivateNameUnits = 64;

// Held for the rest of the process; the mutexes go with the process.
HeldInstanceMutexes gHeldInstanceMutexes;

HANDLE CreateNamedMutex(const wchar_t* name, DWORD* lastError) {
    HANDLE mutex = CreateMutexW(nullptr, FALSE, name);
    *lastError = GetLastError();
    return mutex;
}

template <class Fn>
Fn Lookup(HMODULE module, const char* name) {
    return module ? reinterpret_cast<Fn>(reinterpret_cast<void*>(GetProcAddress(module, name))) : nullptr;
}

// One name: the mutex when it was made here, null otherwise; false when another installer has it.
bool Claim(const InstanceSystem& system, const wchar_t* name, ScopedHandle& mutex) {
    DWORD lastError = 0;
    ScopedHandle made(system.createMutex(name, &lastError));
    const MutexClaim claim = ReadMutexClaim(made.IsValid(), lastError);
    if (claim == MutexClaim::Taken) mutex.Reset(made.Release());
    return claim != MutexClaim::HeldByAnother;
}

// The private namespace bounded by the Administrators group: made by the first elevated
// installer, opened by the next. Null where the system has no such calls or this process may
// neither make nor open it (not elevated).
HANDLE OpenInstanceNamespace(const InstanceSystem& system) {
    if (!system.createBoundary || !system.addSid || !system.createNamespace || !system.openNamespace ||
        !system.closeNamespace || !system.deleteBoundary) {
        return nullptr;
    }
    HANDLE boundary = system.createBoundary(kInstanceBoundary, 0);
    if (!boundary) return nullptr;
    BYTE sid[SECURITY_MAX_SID_SIZE];
    DWORD sidSize = sizeof sid;
    HANDLE space = nullptr;
    if (CreateWellKnownSid(WinBuiltinAdministratorsSid, nullptr, sid, &sidSize) && system.addSid(&boundary, sid)) {
        space = system.createNamespace(nullptr, boundary, kInstanceNamespace);
        if (!space && GetLastError() == ERROR_ALREADY_EXISTS)
            space = system.openNamespace(boundary, kInstanceNamespace);
    }
    system.deleteBoundary(boundary);
    return space;
}

bool ClaimPrivate(const InstanceSystem& system, HeldInstanceMutexes& held) {
    held.space = OpenInstanceNamespace(system);
    if (!held.space) return true;
    wchar_t name[kPrivateNameUnits];
    if (!JoinPath(name, kPrivateNameUnits, {kInstanceNamespace, L"\\", kSingleInstanceMutex})) return true;
    return Claim(system, name, held.privateOne);
}

}  // namespace

MutexClaim ReadMutexClaim(bool created, DWORD lastError) {
    if (created) return lastError == ERROR_ALREADY_EXISTS ? MutexClaim::HeldByAnother : MutexClaim::Taken;
    // A mutex this process may not open exists: another (elevated) installer made it.
    return lastError == ERROR_ACCESS_DENIED ? MutexClaim::HeldByAnother : MutexClaim::Unknown;
}

InstanceSystem RealInstanceSystem() {
    const HMODULE kernel = GetModuleHandleW(L"kernel32.dll");
    InstanceSystem system = {};
    system.createMutex = CreateNamedMutex;
    system.createBoundary = Lookup<decltype(system.createBoundary)>(kernel, "CreateBoundaryDescriptorW");
    system.addSid = Lookup<decltype(system.addSid)>(kernel, "AddSIDToBoundaryDescriptor");
    system.createNamespace = Lookup<decltype(system.createNamespace)>(kernel, "CreatePrivateNamespaceW");
    system.openNamespace = Lookup<decltype(system.openNamespace)>(kernel, "OpenPrivateNamespaceW");
    system.closeNamespace = Lookup<decltype(system.closeNamespace)>(kernel, "ClosePrivateNamespace");
    system.deleteBoundary = Lookup<decltype(system.deleteBoundary)>(kernel, "DeleteBoundaryDescriptor");
    return system;
}

bool TakeInstanceMutexes(const InstanceSystem& system, HeldInstanceMutexes& held) {
    const bool free = Claim(system, kSingleInstanceMutex, held.local) &&
                      Claim(system, kGlobalInstanceMutex, held.global) && ClaimPrivate(system, held);
    if (!free) ReleaseInstanceMutexes(system, held);
    return free;
}

void ReleaseInstanceMutexes(const InstanceSystem& system, HeldInstanceMutexes& held) {
    held.local.Close();
    held.global.Close();
    held.privateOne.Close();
    if (held.space && system.closeNamespace) system.closeNamespace(held.space, 0);
    held.space = nullptr;
}

bool TakeSingleInstanceMutex() {
    return TakeInstanceMutexes(RealInstanceSystem(), gHeldInstanceMutexes);
}
