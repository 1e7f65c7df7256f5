/*
 * Keeps an off-screen bitmap selected into its own memory DC, to be drawn on once and copied to
 * windows many times. Create must succeed before drawing; without a DC the fill does nothing and
 * the copies return false. The free functions stretch a one-pixel column and fetch the part of a
 * ground picture that lies behind a control.
 */
#include "skin/Surface.h"

#include "skin/SkinStyle.h"

namespace skin {

bool Surface::Create(HDC reference, int width, int height) {
    Destroy();
    dc_.Reset(CreateCompatibleDC(nullptr));
    // Made from the reference DC because a new memory DC holds a monochrome bitmap, and a bitmap
    // compatible with it would be monochrome too.
    bitmap_.Reset(CreateCompatibleBitmap(reference, width, height));
    if (!dc_ || !bitmap_) {
        Destroy();
        return false;
    }
    selection_.reset(new SelectedObject(dc_.Get(), bitmap_.Get()));
    width_ = width;
    height_ = height;
    return true;
}

void Surface::Destroy() {
    // The selection must end first: GDI does not delete a bitmap that is still selected into a DC.
    selection_.reset();
    dc_.Reset();
    bitmap_.Reset();
    width_ = height_ = 0;
}

void Surface::SolidFill(COLORREF colour) {
    if (!dc_) return;
    const RECT whole = {0, 0, width_, height_};
    const COLORREF previous = SetBkColor(dc_.Get(), colour);
    // With ETO_OPAQUE and no text this just fills the rectangle with the background colour, so no
    // brush is needed.
    ExtTextOutW(dc_.Get(), 0, 0, ETO_OPAQUE, &whole, nullptr, 0, nullptr);
    SetBkColor(dc_.Get(), previous);
}

bool Surface::KeyedCopyTo(HDC dest) const {
    if (!dc_) return false;
    // gdi32 is a KnownDLL; msimg32, whose TransparentBlt forwards here, is not.
    return GdiTransparentBlt(dest, 0, 0, width_, height_, dc_.Get(), 0, 0, width_, height_, kWhiteKey) != FALSE;
}

bool Surface::CopyTo(HDC dest, int x, int y) const {
    if (!dc_) return false;
    return BitBlt(dest, x, y, width_, height_, dc_.Get(), 0, 0, SRCCOPY) != FALSE;
}

bool StretchColumn(const Surface& column, HDC dest, int x, int y, int width) {
    // Zero width is normal when the bar's head is at its start; a negative one would make
    // StretchBlt mirror the column.
    if (!column.Dc() || width <= 0) return false;
    return StretchBlt(dest, x, y, width, column.Height(), column.Dc(), 0, 0, 1, column.Height(), SRCCOPY) != FALSE;
}

RECT RectInParent(HWND control) {
    RECT rect = {};
    GetWindowRect(control, &rect);
    POINT corners[2] = {{rect.left, rect.top}, {rect.right, rect.bottom}};
    const HWND parent = GetParent(control);
    ScreenToClient(parent, &corners[0]);
    ScreenToClient(parent, &corners[1]);
    return RECT{corners[0].x, corners[0].y, corners[1].x, corners[1].y};
}

// Takes the ground pixels at the control's position in its parent, so it matches only where the
// ground is drawn unscaled from the parent's client origin.
bool CopyGround(HWND control, const winui::Image& ground, HDC dest) {
    const RECT rect = RectInParent(control);
    return ground.BitBlt(dest, 0, 0, rect.right - rect.left, rect.bottom - rect.top, rect.left, rect.top);
}

}  // namespace skin
