// Assistive technology's view of a skinned window: the system's own object for its client area,
// named by what the window is ("Vemtar 安装程序", "安装进度") so that a screen reader announces it
// when it opens, with the text a small window paints as its description. The window titles stay
// what other programs look for.
#pragma once

#include <windows.h>
#include <oleacc.h>

namespace skin {

struct WindowAccessibility {
    const wchar_t* name;                   // copied, as the description
    const wchar_t* description = nullptr;  // a painted question or message
    long role = 0;                         // 0: the system's (a client area); ROLE_SYSTEM_ALERT for a notice
};

// The answer to WM_GETOBJECT for such a window; 0 (the system answers) for other object ids or
// when the accessibility library is missing.
LRESULT AnswerWindowGetObject(HWND window, WPARAM wParam, LPARAM lParam, const WindowAccessibility& info);

// Names a system control (an edit box) whose label its window paints: the control answers
// assistive technology with the system's own object under `name`. `name` must outlive the control
// (the callers' are constants).
void NameSystemControl(HWND control, const wchar_t* name);

}  // namespace skin
