#include "skin/CPngButton.h"

#include "skin/ControlSupport.h"
#include "skin/SkinImage.h"
#include "skin/SkinStyle.h"
#include "winui/MessageMap.h"

namespace skin {

HWND CPngButton::Create(HWND parent, const RECT& rect, const wchar_t* name, DWORD style, DWORD exStyle,
                        UINT controlId, int imageId) {
    const HWND window = WindowImpl::Create(parent, rect, name, style, exStyle, controlId,
                                           reinterpret_cast<void*>(static_cast<INT_PTR>(imageId)));
    if (!window) return nullptr;
    imageId_ = imageId;
    controlId_ = controlId;
    width_ = rect.right - rect.left;
    height_ = rect.bottom - rect.top;
    Compose();
    tracking_.cbSize = sizeof(tracking_);
    tracking_.dwFlags = TME_HOVER | TME_LEAVE;
    tracking_.hwndTrack = window;
    tracking_.dwHoverTime = 1;
    frameIndex_ = 0;
    return window;
}

void CPngButton::Compose() {
    const winui::WindowDc windowDc(Hwnd());
    for (Surface& frame : frames_) {
        frame.Create(windowDc.Get(), width_, height_);
        frame.SolidFill(kWhiteKey);
    }
    winui::Image picture;
    LoadSkinImage(picture, imageId_);
    if (picture.IsNull()) return;
    PremultiplyAlpha(picture, true);
    picture.AlphaBlend(frames_[0].Dc(), 0, 0, width_, height_, 0, 0);
    picture.AlphaBlend(frames_[1].Dc(), 0, 0, width_, height_, width_, 0);
}

void CPngButton::Paint() { PaintSurface(Hwnd(), paint_, frames_[frameIndex_], true); }

void CPngButton::ShowFrame(int index) {
    frameIndex_ = index;
    Paint();
}

bool CPngButton::ProcessWindowMessage(UINT message, WPARAM wParam, LPARAM lParam, LRESULT& result) {
    static const winui::MessageEntry<CPngButton> kMap[] = {
        {WM_PAINT, &CPngButton::OnPaint},
        {WM_MOUSEMOVE, &CPngButton::OnMouseMove},
        {WM_MOUSEHOVER, &CPngButton::OnMouseHover},
        {WM_MOUSELEAVE, &CPngButton::OnMouseLeave},
        {WM_LBUTTONDOWN, &CPngButton::OnLButtonDown},
        {WM_LBUTTONUP, &CPngButton::OnLButtonUp},
    };
    return winui::DispatchMessageMap(this, kMap, message, wParam, lParam, result);
}

LRESULT CPngButton::OnPaint(WPARAM, LPARAM, bool&) {
    Paint();
    return 0;
}

LRESULT CPngButton::OnMouseMove(WPARAM, LPARAM, bool&) {
    SetHandCursor();
    TrackMouseEvent(&tracking_);
    return 0;
}

LRESULT CPngButton::OnMouseHover(WPARAM, LPARAM, bool&) {
    ShowFrame(1);
    return 0;
}

LRESULT CPngButton::OnMouseLeave(WPARAM, LPARAM, bool&) {
    ShowFrame(0);
    return 0;
}

LRESULT CPngButton::OnLButtonDown(WPARAM, LPARAM, bool&) {
    ShowFrame(0);
    return 0;
}

LRESULT CPngButton::OnLButtonUp(WPARAM, LPARAM, bool&) {
    ShowFrame(1);
    NotifyClick(Hwnd(), controlId_);
    return 0;
}

}  // namespace skin
