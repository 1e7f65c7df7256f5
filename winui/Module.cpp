#include "winui/Module.h"

#include <map>

#include "winui/ScopedHandles.h"

namespace winui {

namespace {

HINSTANCE g_instance = nullptr;

// Loops of the threads that run one, guarded because the wizard runs windows on two threads.
SRWLOCK g_loopsLock = SRWLOCK_INIT;

std::map<DWORD, MessageLoop*>& Loops() {
    static std::map<DWORD, MessageLoop*> loops;
    return loops;
}

}  // namespace

void Module::Init(HINSTANCE instance) { g_instance = instance; }

HINSTANCE Module::Instance() { return g_instance ? g_instance : GetModuleHandleW(nullptr); }

bool Module::AddMessageLoop(MessageLoop* loop) {
    ScopedLock guard(g_loopsLock);
    return Loops().emplace(GetCurrentThreadId(), loop).second;
}

void Module::RemoveMessageLoop() {
    ScopedLock guard(g_loopsLock);
    Loops().erase(GetCurrentThreadId());
}

MessageLoop* Module::GetMessageLoop() {
    ScopedLock guard(g_loopsLock);
    const auto found = Loops().find(GetCurrentThreadId());
    return found == Loops().end() ? nullptr : found->second;
}

}  // namespace winui
