// What the clickable skinned controls share beyond their looks: a press that stays with the control
// until its release, keyboard focus with a visible mark, Space (and, through the window, Enter) as a
// press, and a name, role and state for assistive technology.
#pragma once

#include "skin/AccessibleControl.h"
#include "skin/Surface.h"
#include "winui/WindowImpl.h"

namespace skin {

class CSkinControl : public winui::WindowImpl {
public:
    bool HasFocus() const { return focused_; }

    // The colour of the focus mark's dots.
    static constexpr COLORREF kFocusMark = RGB(40, 60, 45);

protected:
    // The library's creation with WS_TABSTOP added: every clickable control is a tab stop.
    HWND CreateControl(HWND parent, const RECT& rect, const wchar_t* name, DWORD style, DWORD exStyle, UINT id,
                       void* param);
    // The messages every clickable control answers alike; call it after the class's own map.
    bool ProcessCommonMessage(UINT message, WPARAM wParam, LPARAM lParam, LRESULT& result);

    // Copies `surface` to the control with the white key, and the focus mark over it when focused
    // and the keyboard has been used in the window.
    void PaintLook(PAINTSTRUCT& record, const Surface& surface);

    // A click that came from the keyboard or assistive technology: what a release over the control does.
    virtual void Click() = 0;
    // The look while Space is held down.
    virtual void ShowPressed() {}
    virtual void Repaint() = 0;
    virtual AccessibleInfo Accessible() const = 0;
    // STATE_SYSTEM_CHECKED for a checked box; the focus and visibility flags are added here.
    virtual long AccessibleStateFlags() const { return 0; }

private:
    long AccessibleState() const;
    void EraseFocusMark();

    bool focused_ = false;
    bool spaceHeld_ = false;
};

}  // namespace skin
