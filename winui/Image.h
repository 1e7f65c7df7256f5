// A decoded picture held in a DIB section. Pictures with an alpha channel (also palette pictures
// with transparent entries) become 32 bits per pixel, bytes blue, green, red, alpha, alpha not
// premultiplied; all others 24 bits per pixel. Rows are stored top-down: row y starts at
// Bits() + y * Pitch().
//
// Decoding goes through GDI+, started by the first decode and shut down when the last Image
// object goes; both happen under one lock because windows decode on two threads.
#pragma once

#include <objidl.h>
#include <windows.h>

#include <memory>

#include "base/handles.h"

namespace winui {

class Image : NonCopyable {
public:
    Image();
    ~Image();

    // Replaces the picture with the one decoded from `stream`; false leaves the image empty.
    bool Load(IStream* stream);
    void Destroy();

    bool IsNull() const { return !bitmap_; }
    HBITMAP Handle() const { return bitmap_.Get(); }
    BYTE* Bits() const { return bits_; }
    int Width() const { return width_; }
    int Height() const { return height_; }
    int Pitch() const { return pitch_; }
    int BitsPerPixel() const { return bitsPerPixel_; }
    bool HasAlpha() const { return hasAlpha_; }

    // AlphaBlend of a source rectangle, per-pixel alpha when the picture has it (the source is then
    // expected premultiplied); without alpha a plain copy. Only the part of the rectangle inside the
    // picture is drawn; the rest of the destination stays as it was.
    bool AlphaBlend(HDC dest, int xDest, int yDest, int width, int height, int xSource, int ySource) const;
    // BitBlt SRCCOPY of a source rectangle.
    bool BitBlt(HDC dest, int xDest, int yDest, int width, int height, int xSource, int ySource) const;
    // The whole picture at (x, y): blended when it has alpha, copied when not.
    bool Draw(HDC dest, int x, int y) const;

    // A device context holding the picture, kept open until ReleaseDC or Destroy.
    HDC GetDC();
    void ReleaseDC();

    // Number of Image objects alive, and whether GDI+ is running now (for tests of the lifetime rule).
    static int LiveCount();
    static bool GdiplusRunning();

private:
    struct SourceDc;
    bool CreateDib(int width, int height, int bitsPerPixel);
    HDC SourceDcFor(std::unique_ptr<SourceDc>& temporary) const;

    Bitmap bitmap_;
    BYTE* bits_ = nullptr;
    int width_ = 0;
    int height_ = 0;
    int pitch_ = 0;
    int bitsPerPixel_ = 0;
    bool hasAlpha_ = false;
    std::unique_ptr<SourceDc> openDc_;
    int openDcCount_ = 0;
};

}  // namespace winui
