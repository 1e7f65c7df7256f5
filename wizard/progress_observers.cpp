#include "wizard/progress_observers.h"

#include <cstdint>
#include <initializer_list>

#include "base/handles.h"
#include "winui/GrowableArray.h"
#include "wizard/wizard_messages.h"

namespace {

// Never destroyed: the finish window may end the process from the custom-install thread while
// the welcome window still handles registrations on the main thread, after static destructors
// have run. The process's end gives the memory back.
union ProcessLifetimeList {
    constexpr ProcessLifetimeList() : list() {}
    ~ProcessLifetimeList() {}
    winui::GrowableArray<HWND> list;
};

SRWLOCK gObserverLock = SRWLOCK_INIT;
ProcessLifetimeList gObserverStorage;
winui::GrowableArray<HWND>& gObservers = gObserverStorage.list;  // ordered by handle value, no duplicates

uintptr_t HandleValue(HWND window) { return reinterpret_cast<uintptr_t>(window); }

// The place of the first listed handle not below `observer`.
size_t LowerBound(HWND observer) {
    size_t low = 0;
    size_t high = gObservers.Size();
    while (low < high) {
        const size_t middle = low + (high - low) / 2;
        if (HandleValue(gObservers[middle]) < HandleValue(observer)) low = middle + 1;
        else high = middle;
    }
    return low;
}

}  // namespace

void AllowObserverMessages(HWND welcome, MessageFilterFn filter) {
    if (!filter) return;
    for (UINT message : {kMsgObserverRegister, kMsgObserverUnregister}) filter(welcome, message, MSGFLT_ALLOW, nullptr);
}

void AllowObserverMessages(HWND welcome) {
    // user32 is loaded by every window program.
    const HMODULE user = GetModuleHandleW(L"user32.dll");
    AllowObserverMessages(welcome, user ? reinterpret_cast<MessageFilterFn>(reinterpret_cast<void*>(
                                              GetProcAddress(user, "ChangeWindowMessageFilterEx")))
                                        : nullptr);
}

void RegisterProgressObserver(HWND observer) {
    const ScopedLock lock(gObserverLock);
    const size_t at = LowerBound(observer);
    // Without memory for one more the window is simply not listed.
    if (at == gObservers.Size() || gObservers[at] != observer) gObservers.Insert(at, observer);
}

void UnregisterProgressObserver(HWND observer) {
    const ScopedLock lock(gObserverLock);
    const size_t at = LowerBound(observer);
    if (at != gObservers.Size() && gObservers[at] == observer) gObservers.RemoveAt(at);
}

void NotifyProgressObservers(int value) {
    const ScopedSharedLock lock(gObserverLock);
    for (HWND observer : gObservers)
        PostMessageW(observer, kMsgProgressNotify, static_cast<WPARAM>(static_cast<INT_PTR>(value)), 0);
}
