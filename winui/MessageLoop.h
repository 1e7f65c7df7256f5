// The message loop of one thread, with filters that see each message before it is dispatched and
// idle handlers that run when the queue runs dry.
#pragma once

#include <windows.h>

#include "base/handles.h"
#include "winui/GrowableArray.h"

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
    // False when memory runs out; the filter or handler is then not listed.
    bool AddMessageFilter(MessageFilter* filter);
    void RemoveMessageFilter(MessageFilter* filter);
    bool AddIdleHandler(IdleHandler* handler);
    void RemoveIdleHandler(IdleHandler* handler);

    // Runs until WM_QUIT and returns its exit code.
    int Run();

    // The filters in the order they are asked (the latest added first). Each one listed when the
    // message arrives is asked, even if an earlier one removes it; one added meanwhile waits for the
    // next message. Without memory for that snapshot the message goes on unfiltered.
    bool PreTranslateMessage(MSG* message);
    // Runs every idle handler listed at the start once, by the same rule; true when one of them asked
    // to be called again.
    bool RunIdleHandlers();

private:
    GrowableArray<MessageFilter*> filters_;
    GrowableArray<IdleHandler*> idleHandlers_;
};

}  // namespace winui
