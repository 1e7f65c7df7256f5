#include "winui/MessageLoop.h"

namespace winui {

namespace {

// The caret-blink timer message: like WM_TIMER it is no user activity.
constexpr UINT kSystemTimer = 0x0118;

template <class T>
void RemoveFrom(GrowableArray<T*>& list, const T* item) {
    for (size_t i = list.Size(); i > 0; --i) {
        if (list[i - 1] == item) list.RemoveAt(i - 1);
    }
}

}  // namespace

bool MessageLoop::AddMessageFilter(MessageFilter* filter) { return filters_.Append(filter); }

void MessageLoop::RemoveMessageFilter(MessageFilter* filter) { RemoveFrom(filters_, filter); }

bool MessageLoop::AddIdleHandler(IdleHandler* handler) { return idleHandlers_.Append(handler); }

void MessageLoop::RemoveIdleHandler(IdleHandler* handler) { RemoveFrom(idleHandlers_, handler); }

bool MessageLoop::PreTranslateMessage(MSG* message) {
    // A filter may remove itself or another one while running: walk a snapshot.
    GrowableArray<MessageFilter*> filters;
    if (!filters.Append(filters_.begin(), filters_.Size())) return false;
    for (size_t i = filters.Size(); i > 0; --i) {
        if (filters[i - 1]->PreTranslateMessage(message)) return true;
    }
    return false;
}

bool MessageLoop::RunIdleHandlers() {
    GrowableArray<IdleHandler*> handlers;
    if (!handlers.Append(idleHandlers_.begin(), idleHandlers_.Size())) return false;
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
