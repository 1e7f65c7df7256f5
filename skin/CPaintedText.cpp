/*
 * Keeps a text and a position for assistive technology while the window underneath does the
 * painting. Place updates both, and WM_GETOBJECT reads the stored text whenever it is asked.
 */
#include "skin/CPaintedText.h"

#include "base/handles.h"
#include "winui/MessageMap.h"

namespace skin {

void CPaintedText::Place(const RECT& rect, const wchar_t* text) {
    // Copied before the name change is announced, so a reader that asks at once gets the new text;
    // at most 259 characters are kept.
    lstrcpynW(text_, text ? text : L"", sizeof(text_) / sizeof(text_[0]));
    MoveWindow(Hwnd(), rect.left, rect.top, rect.right - rect.left, rect.bottom - rect.top, FALSE);
    NotifyAccessibleEvent(EVENT_OBJECT_NAMECHANGE, Hwnd());
}

bool CPaintedText::ProcessWindowMessage(UINT message, WPARAM wParam, LPARAM lParam, LRESULT& result) {
    using Entries = winui::MessageEntries<CPaintedText>;
    static const winui::MessageEntry<CPaintedText> kMap[] = {
        Entries::Plain<WM_PAINT, &CPaintedText::OnPaint>(),
    };
    if (winui::DispatchMessageMap(this, kMap, message, wParam, lParam, result)) return true;
    switch (message) {
        case WM_ERASEBKGND:
            result = 1;  // the window's ground, with the text on it, shows through
            return true;
        case WM_NCHITTEST:
            result = HTTRANSPARENT;
            return true;
        case kMsgAccessibleState:
            result = STATE_SYSTEM_READONLY;
            return true;
        case WM_GETOBJECT:
            result = AnswerGetObject(Hwnd(), wParam, lParam, AccessibleInfo{text_, ROLE_SYSTEM_STATICTEXT});
            // A zero answer leaves the message unhandled.
            return result != 0;
        default:
            return false;
    }
}

bool CPaintedText::OnPaint() {
    PAINTSTRUCT paint;
    // Begins and ends a paint without drawing; an update region left in place would keep bringing
    // WM_PAINT back.
    const PaintScope validate(Hwnd(), paint);
    return true;
}

}  // namespace skin
