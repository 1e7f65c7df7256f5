#include "skin/CSkinControl.h"

#include "base/handles.h"

namespace skin {

namespace {

// Dots on every other pixel of the control's outer edge, drawn opaque so that repainting the
// focused control gives the same pixels again.
void DrawFocusMark(HDC dc, int width, int height) {
    for (int x = 0; x < width; x += 2) {
        SetPixelV(dc, x, 0, CSkinControl::kFocusMark);
        SetPixelV(dc, x, height - 1, CSkinControl::kFocusMark);
    }
    for (int y = 2; y < height - 1; y += 2) {
        SetPixelV(dc, 0, y, CSkinControl::kFocusMark);
        SetPixelV(dc, width - 1, y, CSkinControl::kFocusMark);
    }
}

// Set on a top-level window once the keyboard has moved the focus or pressed a control in it:
// from then on its focused control shows the mark. A window used only with the mouse shows none.
constexpr wchar_t kKeyboardCuesProperty[] = L"VemtarKeyboardCues";

HWND RootOf(HWND control) {
    return GetAncestor(control, GA_ROOT);
}

bool KeyboardCuesShown(HWND control) {
    return GetPropW(RootOf(control), kKeyboardCuesProperty) != nullptr;
}

void ShowKeyboardCues(HWND control) {
    const HWND root = RootOf(control);
    SetPropW(root, kKeyboardCuesProperty, root);
}

}  // namespace

HWND CSkinControl::CreateControl(HWND parent, const RECT& rect, const wchar_t* name, DWORD style, DWORD exStyle,
                                 UINT id, void* param) {
    return WindowImpl::Create(parent, rect, name, style | WS_TABSTOP, exStyle, id, param);
}

void CSkinControl::PaintLook(PAINTSTRUCT& record, const Surface& surface) {
    const PaintScope paint(Hwnd(), record);
    // The window DC, not the paint DC: a direct repaint has no update region to draw into.
    const WindowDc dc(Hwnd());
    if (!dc) return;
    surface.KeyedCopyTo(dc.Get());
    if (focused_ && KeyboardCuesShown(Hwnd())) DrawFocusMark(dc.Get(), surface.Width(), surface.Height());
}

// The mark's dots lie partly where the look is keyed out: only the window's ground covers them.
void CSkinControl::EraseFocusMark() {
    const HWND parent = GetParent(Hwnd());
    const RECT rect = RectInParent(Hwnd());
    RedrawWindow(parent, &rect, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_ALLCHILDREN | RDW_UPDATENOW);
}

long CSkinControl::AccessibleState() const {
    long state = AccessibleStateFlags() | STATE_SYSTEM_FOCUSABLE;
    if (focused_) state |= STATE_SYSTEM_FOCUSED;
    if (!IsWindowVisible(Hwnd())) state |= STATE_SYSTEM_INVISIBLE;
    return state;
}

bool CSkinControl::ProcessCommonMessage(UINT message, WPARAM wParam, LPARAM lParam, LRESULT& result) {
    result = 0;
    switch (message) {
        case WM_SETFOCUS:
            focused_ = true;
            if (GetKeyState(VK_TAB) < 0) ShowKeyboardCues(Hwnd());  // moved here by Tab or Shift+Tab
            Repaint();
            NotifyAccessibleEvent(EVENT_OBJECT_FOCUS, Hwnd());
            return true;
        case WM_KILLFOCUS:
            focused_ = false;
            spaceHeld_ = false;
            EraseFocusMark();
            return true;
        case WM_KEYDOWN:
            if (wParam != VK_SPACE) return false;
            ShowKeyboardCues(Hwnd());
            if (!spaceHeld_) ShowPressed();
            spaceHeld_ = true;
            return true;
        case WM_KEYUP:
            if (wParam != VK_SPACE || !spaceHeld_) return false;
            spaceHeld_ = false;
            Click();
            return true;
        case kMsgPressControl:
            Click();
            return true;
        case kMsgAccessibleState:
            result = AccessibleState();
            return true;
        case WM_GETOBJECT:
            result = AnswerGetObject(Hwnd(), wParam, lParam, Accessible());
            return result != 0;
    }
    return false;
}

}  // namespace skin
