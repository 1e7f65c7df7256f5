#include "app/single_instance.h"

#include <windows.h>

#include "base/handles.h"

namespace {

const wchar_t kSingleInstanceMutex[] = L"OnlyOneZRN";

// Held for the rest of the process; the mutex goes with the last handle.
ScopedHandle gHeldMutex;

}  // namespace

bool TakeSingleInstanceMutex() {
    ScopedHandle mutex(CreateMutexW(nullptr, FALSE, kSingleInstanceMutex));
    if (mutex.IsValid() && GetLastError() == ERROR_ALREADY_EXISTS) return false;
    gHeldMutex.Reset(mutex.Release());
    return true;
}
