#include "wizard/progress_observers.h"

#include <set>

#include "skin/SkinIds.h"

namespace {

SRWLOCK gObserverLock = SRWLOCK_INIT;

std::set<HWND>& Observers() {
    static std::set<HWND> observers;  // ordered by handle value, no duplicates
    return observers;
}

}  // namespace

void RegisterProgressObserver(HWND observer) {
    AcquireSRWLockExclusive(&gObserverLock);
    Observers().insert(observer);
    ReleaseSRWLockExclusive(&gObserverLock);
}

void UnregisterProgressObserver(HWND observer) {
    AcquireSRWLockExclusive(&gObserverLock);
    Observers().erase(observer);
    ReleaseSRWLockExclusive(&gObserverLock);
}

void NotifyProgressObservers(int value) {
    AcquireSRWLockShared(&gObserverLock);
    for (HWND observer : Observers())
        PostMessageW(observer, skin::kMsgProgressNotify, static_cast<WPARAM>(static_cast<INT_PTR>(value)), 0);
    ReleaseSRWLockShared(&gObserverLock);
}
