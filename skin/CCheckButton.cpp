/*
 * Draws both looks of the check box in advance and switches between them by frame index. Mouse
 * releases accepted by EndPress, the space bar and kMsgPressControl all end in Click, the last two
 * by way of ProcessCommonMessage in the base class. Click changes the index, repaints and then
 * tells the parent, so the state has one place where it changes.
 */
#include "skin/CCheckButton.h"

#include "skin/ControlSupport.h"
#include "skin/SkinIds.h"
#include "skin/SkinImage.h"
#include "skin/SkinStyle.h"
#include "winui/MessageMap.h"

namespace skin {

HWND CCheckButton::Create(HWND parent, const RECT& rect, const wchar_t* name, DWORD style, DWORD exStyle,
                          UINT controlId, const wchar_t* label) {
    const HWND window = CreateControl(parent, rect, name, style, exStyle, controlId, const_cast<wchar_t*>(label));
    if (!window) return nullptr;
    // Keeps at most 63 characters and the terminator for assistive technology; the drawn label
    // comes from the full argument.
    lstrcpynW(label_, label ? label : L"", 64);
    controlId_ = controlId;
    width_ = rect.right - rect.left;
    height_ = rect.bottom - rect.top;
    Compose(label ? label : L"");
    frameIndex_ = 1;
    return window;
}

void CCheckButton::Compose(const wchar_t* label) {
    const WindowDc windowDc(Hwnd());
    for (Surface& frame : frames_) {
        frame.Create(windowDc.Get(), width_, height_);
        // White is the key colour, so whatever the box and label leave uncovered lets the window's
        // ground through.
        frame.SolidFill(kWhiteKey);
    }
    winui::Image picture;
    LoadSkinImage(picture, kPictureCheck);
    // The check picture has no alpha: these blends are plain copies.
    picture.AlphaBlend(frames_[0].Dc(), 0, kBoxTop, kBoxSize, kBoxSize, 0, 0);
    // The picture holds two boxes side by side: unchecked from x = 0, checked from x = 13.
    picture.AlphaBlend(frames_[1].Dc(), 0, kBoxTop, kBoxSize, kBoxSize, kBoxSize, 0);

    // Black text on the surfaces' opaque white text ground, as they are after creation. The font
    // leaves both surfaces before it is deleted.
    const Font font(CreateSkinFont(kFontSmall));
    const int length = lstrlenW(label);
    for (Surface& frame : frames_) {
        const SelectedObject selected(frame.Dc(), font.Get());
        TextOutW(frame.Dc(), kLabelLeft, 0, label, length);
    }
}

// Also called outside WM_PAINT, by Click and Repaint; PaintLook draws on the window DC for that
// reason.
void CCheckButton::Paint() { PaintLook(paint_, frames_[frameIndex_]); }

bool CCheckButton::ProcessWindowMessage(UINT message, WPARAM wParam, LPARAM lParam, LRESULT& result) {
    using Entries = winui::MessageEntries<CCheckButton>;
    static const winui::MessageEntry<CCheckButton> kMap[] = {
        Entries::Plain<WM_PAINT, &CCheckButton::OnPaint>(),
        Entries::Mouse<WM_MOUSEMOVE, &CCheckButton::OnMouseMove>(),
        Entries::Mouse<WM_LBUTTONDOWN, &CCheckButton::OnLButtonDown>(),
        Entries::Mouse<WM_LBUTTONUP, &CCheckButton::OnLButtonUp>(),
    };
    return winui::DispatchMessageMap(this, kMap, message, wParam, lParam, result) ||
           ProcessCommonMessage(message, wParam, lParam, result);
}

void CCheckButton::Click() {
    // 1 becomes 0 and 0 becomes 1. The index changes before the notifications, so a screen reader
    // or parent that asks in response gets the new state.
    frameIndex_ = 1 - (frameIndex_ % 2);
    NotifyAccessibleEvent(EVENT_OBJECT_STATECHANGE, Hwnd());
    Paint();
    NotifyClick(Hwnd(), controlId_);
}

bool CCheckButton::OnPaint() {
    Paint();
    return true;
}

bool CCheckButton::OnMouseMove(UINT, POINT) {
    SetHandCursor();
    return true;
}

bool CCheckButton::OnLButtonDown(UINT, POINT) {
    BeginPress(Hwnd());
    return true;
}

bool CCheckButton::OnLButtonUp(UINT, POINT at) {
    // The release point goes to EndPress, whose answer decides whether the press counts as a
    // click.
    if (EndPress(Hwnd(), at)) Click();
    return true;
}

}  // namespace skin
