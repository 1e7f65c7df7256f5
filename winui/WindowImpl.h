// Child windows of our own classes, all superclasses of the system "STATIC" control: our window
// procedure runs first, and whatever a class's message map leaves goes to the static control.
#pragma once

#include <windows.h>

#include "base/handles.h"

namespace winui {

class WindowImpl : NonCopyable {
public:
    WindowImpl() = default;
    // Destroys the window when it still exists.
    virtual ~WindowImpl();

    // `param` is the creation parameter (lpCreateParams of WM_NCCREATE and WM_CREATE).
    HWND Create(HWND parent, const RECT& rect, const wchar_t* name, DWORD style, DWORD exStyle, UINT id,
                void* param = nullptr);
    HWND Hwnd() const { return hwnd_; }

    // The window class every WindowImpl is created with.
    static const wchar_t* ClassName();
    // The object behind one of our windows, or null.
    static WindowImpl* FromHandle(HWND window);

protected:
    // True when the class's map handled the message; `result` is then the answer.
    virtual bool ProcessWindowMessage(UINT message, WPARAM wParam, LPARAM lParam, LRESULT& result) = 0;
    // Called after the last message (WM_NCDESTROY) when the window is gone.
    virtual void OnFinalMessage() {}

private:
    static LRESULT CALLBACK WindowProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam);
    HWND hwnd_ = nullptr;
};

}  // namespace winui
