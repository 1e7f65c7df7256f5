// The message loop of one thread, with filters that see each message before it is dispatched and
// idle handlers that run when the queue runs dry.
#pragma once

#include <windows.h>

#include <vector>

#include "winui/ScopedHandles.h"

namespace winui {

class MessageFilter {
public:
    // True when the message was consumed and must not be translated or dispatched.
    virtual bool PreTranslateMessage(MSG* message) = 0;

protected:
    ~MessageFilter() = default;
};

class IdleHandler {
public:
    // True when the handler wants to be called again before the next message.
    virtual bool OnIdle() = 0;

protected:
    ~IdleHandler() = default;
};

class MessageLoop : NonCopyable {
public:
    void AddMessageFilter(MessageFilter* filter);
    void RemoveMessageFilter(MessageFilter* filter);
    void AddIdleHandler(IdleHandler* handler);
    void RemoveIdleHandler(IdleHandler* handler);

    // Runs until WM_QUIT and returns its exit code.
    int Run();

    // The filters in the order they are asked (the latest added first).
    bool PreTranslateMessage(MSG* message);
    // Runs every idle handler once; true when one of them asked to be called again.
    bool RunIdleHandlers();

private:
    std::vector<MessageFilter*> filters_;
    std::vector<IdleHandler*> idleHandlers_;
};

}  // namespace winui
