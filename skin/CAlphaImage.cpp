/*
 * Composes the control's look once, at creation, and afterwards only copies it to the screen on
 * WM_PAINT. Create makes the window, takes the size from its client area and then calls Compose,
 * which needs the window, the size and the picture id already set. Messages outside the map go on
 * to AnswerPictureMessage.
 */
#include "skin/CAlphaImage.h"

#include "skin/AccessibleControl.h"
#include "skin/ControlSupport.h"
#include "skin/SkinIds.h"
#include "skin/SkinImage.h"
#include "winui/MessageMap.h"

namespace skin {

HWND CAlphaImage::Create(HWND parent, const RECT& rect, const wchar_t* name, DWORD style, DWORD exStyle,
                         UINT childId, int imageId) {
    const HWND window = WindowImpl::Create(parent, rect, name, style, exStyle, childId,
                                           reinterpret_cast<void*>(static_cast<INT_PTR>(imageId)));
    if (!window) return nullptr;
    imageId_ = imageId;
    const SIZE size = ClientSize(window);
    width_ = size.cx;
    height_ = size.cy;
    Compose();
    return window;
}

void CAlphaImage::Compose() {
    const WindowDc windowDc(Hwnd());
    surface_.Create(windowDc.Get(), width_, height_);
    LoadSkinImage(ground_, kPictureWindow);
    // The ground goes in before the picture, because the blend mixes the soft edges with the
    // pixels already on the surface.
    CopyGround(Hwnd(), ground_, surface_.Dc());
    LoadSkinImage(foreground_, imageId_);
    // With no picture the look stays a plain copy of the ground.
    if (foreground_.IsNull()) return;
    PremultiplyAlpha(foreground_, false);
    foreground_.AlphaBlend(surface_.Dc(), 0, 0, width_, height_, 0, 0);
}

bool CAlphaImage::ProcessWindowMessage(UINT message, WPARAM wParam, LPARAM lParam, LRESULT& result) {
    using Entries = winui::MessageEntries<CAlphaImage>;
    static const winui::MessageEntry<CAlphaImage> kMap[] = {
        Entries::Plain<WM_PAINT, &CAlphaImage::OnPaint>(),
    };
    return winui::DispatchMessageMap(this, kMap, message, wParam, lParam, result) ||
           AnswerPictureMessage(Hwnd(), message, wParam, lParam, result);
}

bool CAlphaImage::OnPaint() {
    PaintSurface(Hwnd(), paint_, surface_, false);
    return true;
}

}  // namespace skin
