// The application module: the instance whose resources and window classes the program uses, and
// the message loop each thread has registered.
#pragma once

#include <windows.h>

namespace winui {

class MessageLoop;

class Module {
public:
    // Called once at start-up; without it the module is the process's own executable.
    static void Init(HINSTANCE instance);
    static HINSTANCE Instance();

    // The calling thread's loop. A thread registers its loop before running it and removes it after;
    // false when the thread has one already or memory runs out.
    static bool AddMessageLoop(MessageLoop* loop);
    static void RemoveMessageLoop();
    static MessageLoop* GetMessageLoop();
};

}  // namespace winui
