#include "winui/Module.h"

#include <map>
#include <mutex>

namespace winui {

namespace {

HINSTANCE g_instance = nullptr;

// Loops of the threads that run one, guarded because the wizard runs windows on two threads.
std::mutex& LoopsLock() {
    static std::mutex lock;
    return lock;
}

std::map<DWORD, MessageLoop*>& Loops() {
    static std::map<DWORD, MessageLoop*> loops;
    return loops;
}

}  // namespace

void Module::Init(HINSTANCE instance) { g_instance = instance; }

HINSTANCE Module::Instance() { return g_instance ? g_instance : GetModuleHandleW(nullptr); }

bool Module::AddMessageLoop(MessageLoop* loop) {
    std::lock_guard<std::mutex> guard(LoopsLock());
    return Loops().emplace(GetCurrentThreadId(), loop).second;
}

void Module::RemoveMessageLoop() {
    std::lock_guard<std::mutex> guard(LoopsLock());
    Loops().erase(GetCurrentThreadId());
}

MessageLoop* Module::GetMessageLoop() {
    std::lock_guard<std::mutex> guard(LoopsLock());
    const auto found = Loops().find(GetCurrentThreadId());
    return found == Loops().end() ? nullptr : found->second;
}

}  // namespace winui
