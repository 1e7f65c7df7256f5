#include "winui/MessageLoop.h"

#include <algorithm>

namespace winui {

namespace {

// The caret-blink timer message: like WM_TIMER it is no user activity.
constexpr UINT kSystemTimer = 0x0118;

template <class T>
void RemoveFrom(std::vector<T*>& list, T* item) {
    list.erase(std::remove(list.begin(), list.end(), item), list.end());
}

}  // namespace

void MessageLoop::AddMessageFilter(MessageFilter* filter) { filters_.push_back(filter); }

void MessageLoop::RemoveMessageFilter(MessageFilter* filter) { RemoveFrom(filters_, filter); }

void MessageLoop::AddIdleHandler(IdleHandler* handler) { idleHandlers_.push_back(handler); }

void MessageLoop::RemoveIdleHandler(IdleHandler* handler) { RemoveFrom(idleHandlers_, handler); }

bool MessageLoop::PreTranslateMessage(MSG* message) {
    // A filter may remove itself while running: walk a copy.
    const std::vector<MessageFilter*> filters(filters_.rbegin(), filters_.rend());
    for (MessageFilter* filter : filters) {
        if (filter->PreTranslateMessage(message)) return true;
    }
    return false;
}

bool MessageLoop::RunIdleHandlers() {
    const std::vector<IdleHandler*> handlers(idleHandlers_);
    bool again = false;
    for (IdleHandler* handler : handlers) {
        if (handler->OnIdle()) again = true;
    }
    return again;
}

int MessageLoop::Run() {
    MSG message = {};
    bool idle = true;
    for (;;) {
        while (idle && !PeekMessageW(&message, nullptr, 0, 0, PM_NOREMOVE)) {
            if (!RunIdleHandlers()) idle = false;
        }
        const BOOL got = GetMessageW(&message, nullptr, 0, 0);
        if (got == -1) continue;
        if (!got) break;
        if (!PreTranslateMessage(&message)) {
            TranslateMessage(&message);
            DispatchMessageW(&message);
        }
        // Idle time comes again after input or paint, not after the stream of timer ticks.
        if (message.message != WM_TIMER && message.message != WM_PAINT && message.message != kSystemTimer) idle = true;
    }
    return static_cast<int>(message.wParam);
}

}  // namespace winui
