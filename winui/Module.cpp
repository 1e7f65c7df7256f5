#include "winui/Module.h"

#include "base/handles.h"
#include "winui/GrowableArray.h"

namespace winui {

namespace {

HINSTANCE g_instance = nullptr;

struct ThreadLoop {
    DWORD thread;
    MessageLoop* loop;
};

// Loops of the threads that run one, guarded because the wizard runs windows on two threads.
SRWLOCK g_loopsLock = SRWLOCK_INIT;
GrowableArray<ThreadLoop> g_loops;

// The calling thread's entry, or g_loops.Size() when it has none.
size_t FindThisThread() {
    const DWORD thread = GetCurrentThreadId();
    size_t i = 0;
    while (i < g_loops.Size() && g_loops[i].thread != thread) ++i;
    return i;
}

}  // namespace

void Module::Init(HINSTANCE instance) { g_instance = instance; }

HINSTANCE Module::Instance() { return g_instance ? g_instance : GetModuleHandleW(nullptr); }

bool Module::AddMessageLoop(MessageLoop* loop) {
    ScopedLock guard(g_loopsLock);
    if (FindThisThread() != g_loops.Size()) return false;
    return g_loops.Append(ThreadLoop{GetCurrentThreadId(), loop});
}

void Module::RemoveMessageLoop() {
    ScopedLock guard(g_loopsLock);
    const size_t found = FindThisThread();
    if (found != g_loops.Size()) g_loops.RemoveAt(found);
}

MessageLoop* Module::GetMessageLoop() {
    ScopedLock guard(g_loopsLock);
    const size_t found = FindThisThread();
    return found == g_loops.Size() ? nullptr : g_loops[found].loop;
}

}  // namespace winui
