// Assistive technology's view of a skinned window without a title (the progress window, the finish
// notice, the dialogs): the system's own object for its client area, named with the product's
// title so that a screen reader announces the window when it opens.
#pragma once

#include <windows.h>

namespace skin {

// The answer to WM_GETOBJECT for such a window; 0 (the system answers) for other object ids, for a
// window that has a title of its own, or when the accessibility library is missing.
// `title` is code page 936 text.
LRESULT AnswerWindowGetObject(HWND window, WPARAM wParam, LPARAM lParam, const char* title);

}  // namespace skin
