/*
 * Composes one picture on a white surface and shows it with white as the transparent colour.
 * SetImage needs the window to exist, since the surface is made from its DC, and it requests no
 * repaint itself.
 */
#include "skin/CNormalImage.h"

#include "skin/AccessibleControl.h"
#include "skin/ControlSupport.h"
#include "skin/SkinImage.h"
#include "skin/SkinStyle.h"
#include "winui/MessageMap.h"

namespace skin {

void CNormalImage::SetImage(int imageId, int width, int height) {
    imageId_ = imageId;
    width_ = width;
    height_ = height;
    const WindowDc windowDc(Hwnd());
    surface_.Create(windowDc.Get(), width_, height_);
    surface_.SolidFill(kWhiteKey);
    winui::Image picture;
    LoadSkinImage(picture, imageId_);
    // A missing picture leaves the look all white, which the keyed copy shows as nothing.
    if (picture.IsNull()) return;
    // Drawn at the picture's own size, not stretched: a larger one is cut off at the surface's
    // edge.
    picture.AlphaBlend(surface_.Dc(), 0, 0, picture.Width(), picture.Height(), 0, 0);
}

bool CNormalImage::ProcessWindowMessage(UINT message, WPARAM wParam, LPARAM lParam, LRESULT& result) {
    using Entries = winui::MessageEntries<CNormalImage>;
    static const winui::MessageEntry<CNormalImage> kMap[] = {
        Entries::Plain<WM_PAINT, &CNormalImage::OnPaint>(),
    };
    return winui::DispatchMessageMap(this, kMap, message, wParam, lParam, result) ||
           AnswerPictureMessage(Hwnd(), message, wParam, lParam, result);
}

bool CNormalImage::OnPaint() {
    PaintSurface(Hwnd(), paint_, surface_, true);
    return true;
}

}  // namespace skin
