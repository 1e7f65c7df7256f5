// A memory surface: a memory DC compatible with the screen holding a bitmap compatible with the
// owner's window DC. Controls compose their looks into surfaces once and paint by copying them.
#pragma once

#include <windows.h>

#include <memory>

#include "base/handles.h"
#include "winui/Image.h"

namespace skin {

class Surface : NonCopyable {
public:
    Surface() = default;
    ~Surface() { Destroy(); }

    bool Create(HDC reference, int width, int height);
    void Destroy();

    HDC Dc() const { return dc_.Get(); }
    HBITMAP Bitmap() const { return bitmap_.Get(); }
    int Width() const { return width_; }
    int Height() const { return height_; }

    // Fills the whole surface with `colour` (opaque ExtTextOutW without text).
    void SolidFill(COLORREF colour);
    // Copies the whole surface to (0, 0) of `dest`, leaving out every white-key pixel.
    bool KeyedCopyTo(HDC dest) const;
    // Copies the whole surface to (x, y) of `dest`.
    bool CopyTo(HDC dest, int x = 0, int y = 0) const;

private:
    ::Bitmap bitmap_;
    MemoryDc dc_;
    std::unique_ptr<SelectedObject> selection_;  // goes first, so the bitmap leaves the DC
    int width_ = 0;
    int height_ = 0;
};

// Stretches the 1-pixel-wide `column` to `width` columns at (x, y) of `dest`.
bool StretchColumn(const Surface& column, HDC dest, int x, int y, int width);

// Copies the part of the window picture `ground` that lies under `control` (the picture is drawn
// at the client origin of the control's parent) to (0, 0) of `dest`.
bool CopyGround(HWND control, const winui::Image& ground, HDC dest);

// `control`'s rectangle in its parent's client coordinates.
RECT RectInParent(HWND control);

}  // namespace skin
