/*
 * Turns an encoded picture stream into a top-down DIB section through GDI+ and paints it with
 * plain GDI. Load starts the shared GDI+ session, decodes, chooses 24 or 32 bits per pixel and
 * copies the rows, after which the GDI+ bitmap is dropped. Painting needs a memory DC with the DIB
 * selected: the one GetDC holds open, or else a temporary one for a single call. The session and
 * the count of live objects share one lock, and the last destructor shuts the session down.
 */
#include "winui/Image.h"

#include <gdiplus.h>

#include <cstring>

namespace winui {

namespace gp = Gdiplus::DllExports;

// A memory DC with the picture selected, given back before the bitmap is deleted.
struct Image::SourceDc : NonCopyable {
    // The member order matters: `dc` must exist before `selection` uses it, and destruction in
    // reverse puts the old bitmap back before the DC is deleted. A null reference makes the DC
    // compatible with the screen.
    explicit SourceDc(HBITMAP bitmap) : dc(nullptr), selection(dc.Get(), bitmap) {}
    MemoryDc dc;
    SelectedObject selection;
};

namespace {

// The process's GDI+ session, started and shut down under the image lock.
class GdiplusSession : NonCopyable {
public:
    ~GdiplusSession() { Stop(); }
    bool Start() {
        if (token_) return true;
        Gdiplus::GdiplusStartupInput input;  // version 1, no debug callback, background thread, codecs
        return Gdiplus::GdiplusStartup(&token_, &input, nullptr) == Gdiplus::Ok;
    }
    void Stop() {
        // Clearing the token makes a second Stop do nothing and lets a later Start open a new
        // session.
        if (token_) Gdiplus::GdiplusShutdown(token_);
        token_ = 0;
    }
    bool Running() const { return token_ != 0; }

private:
    ULONG_PTR token_ = 0;
};

SRWLOCK g_imageLock = SRWLOCK_INIT;

// Constant-initialized, unlike a function's static, whose guard brings in the runtime's thread
// library and exception support.
GdiplusSession g_session;

// Counts empty images too. An image that is decoding outside the lock is counted here, which keeps
// the session from being stopped under it.
int g_liveImages = 0;

// A GDI+ bitmap, disposed when the decode ends.
struct DisposeGpImage {
    void operator()(Gdiplus::GpBitmap* bitmap) const { gp::GdipDisposeImage(bitmap); }
};
using GpBitmapOwner = Owned<Gdiplus::GpBitmap*, DisposeGpImage>;

// A block of the process heap, freed when the scope ends; Get() is null when none was had.
struct FreeProcessHeap {
    void operator()(void* block) const { HeapFree(GetProcessHeap(), 0, block); }
};
using HeapBlock = Owned<void*, FreeProcessHeap>;

bool PaletteHasTransparency(Gdiplus::GpBitmap* bitmap) {
    INT size = 0;
    // The size is in bytes and covers the header and the entries. Anything smaller than the
    // struct, which already holds one entry, has no palette worth reading.
    if (gp::GdipGetImagePaletteSize(bitmap, &size) != Gdiplus::Ok || size < static_cast<INT>(sizeof(Gdiplus::ColorPalette)))
        return false;
    const HeapBlock buffer(HeapAlloc(GetProcessHeap(), 0, static_cast<size_t>(size)));
    if (!buffer.Get()) return false;
    auto* palette = static_cast<Gdiplus::ColorPalette*>(buffer.Get());
    if (gp::GdipGetImagePalette(bitmap, palette, size) != Gdiplus::Ok) return false;
    // The flag alone settles it; the loop finds transparent entries when the flag is not set.
    // Entries are ARGB, so 0x80FF0000 >> 24 gives 0x80, not 0xFF, and counts as transparent.
    if (palette->Flags & Gdiplus::PaletteFlagsHasAlpha) return true;
    for (UINT i = 0; i < palette->Count; ++i) {
        if ((palette->Entries[i] >> 24) != 0xFF) return true;
    }
    return false;
}

bool HasAlphaChannel(Gdiplus::GpBitmap* bitmap) {
    Gdiplus::PixelFormat format = 0;
    if (gp::GdipGetImagePixelFormat(bitmap, &format) != Gdiplus::Ok) return false;
    if (Gdiplus::IsAlphaPixelFormat(format)) return true;
    // An indexed format has its alpha in the palette, not in the format flags. Failed queries
    // count as opaque, so the picture then becomes 24 bits.
    return Gdiplus::IsIndexedPixelFormat(format) && PaletteHasTransparency(bitmap);
}

}  // namespace

Image::Image() {
    ScopedLock guard(g_imageLock);
    ++g_liveImages;
}

Image::~Image() {
    Destroy();
    ScopedLock guard(g_imageLock);
    // Counting down and stopping are one step under the lock: an Image constructed on another
    // thread is either counted before this, or its Load finds the session stopped and starts it
    // again.
    if (--g_liveImages == 0) g_session.Stop();
}

int Image::LiveCount() {
    ScopedLock guard(g_imageLock);
    return g_liveImages;
}

bool Image::GdiplusRunning() {
    ScopedLock guard(g_imageLock);
    return g_session.Running();
}

void Image::Destroy() {
    // The DC goes first because GDI does not delete a bitmap that is still selected. A handle
    // obtained from GetDC ends here too, and with the count at zero a late ReleaseDC does nothing.
    openDc_.reset();
    openDcCount_ = 0;
    bitmap_.Reset();
    // The pixel memory belongs to the DIB section and went with it, so only the pointer is
    // cleared.
    bits_ = nullptr;
    width_ = height_ = pitch_ = bitsPerPixel_ = 0;
    hasAlpha_ = false;
}

// Expects the fields cleared by Destroy; on failure they stay that way and the image is null.
bool Image::CreateDib(int width, int height, int bitsPerPixel) {
    BITMAPINFO info = {};
    info.bmiHeader.biSize = sizeof(info.bmiHeader);
    info.bmiHeader.biWidth = width;
    info.bmiHeader.biHeight = -height;  // top-down
    info.bmiHeader.biPlanes = 1;
    info.bmiHeader.biBitCount = static_cast<WORD>(bitsPerPixel);
    info.bmiHeader.biCompression = BI_RGB;
    void* bits = nullptr;
    bitmap_.Reset(CreateDIBSection(nullptr, &info, DIB_RGB_COLORS, &bits, nullptr, 0));
    if (!bitmap_) return false;
    bits_ = static_cast<BYTE*>(bits);
    width_ = width;
    height_ = height;
    bitsPerPixel_ = bitsPerPixel;
    // DIB rows are padded to whole DWORDs: 5 pixels at 24 bits are 120 bits, (120 + 31) / 32 = 4
    // DWORDs, so 16 bytes for 15 bytes of pixels.
    pitch_ = ((width * bitsPerPixel + 31) / 32) * 4;
    return true;
}

bool Image::Load(IStream* stream) {
    Destroy();
    {
        // The lock covers only the start, so two threads can decode at the same time.
        ScopedLock guard(g_imageLock);
        if (!g_session.Start()) return false;
    }
    // Disposed on return, while this Image is still counted and GDI+ therefore still runs.
    GpBitmapOwner decoded;
    if (!stream || gp::GdipCreateBitmapFromStream(stream, decoded.Receive()) != Gdiplus::Ok) return false;
    UINT width = 0;
    UINT height = 0;
    gp::GdipGetImageWidth(decoded.Get(), &width);
    gp::GdipGetImageHeight(decoded.Get(), &height);
    if (width == 0 || height == 0) return false;

    const bool alpha = HasAlphaChannel(decoded.Get());
    // GDI+ converts to this format while locking, so the rows below can be copied byte for byte.
    const Gdiplus::PixelFormat format = alpha ? PixelFormat32bppARGB : PixelFormat24bppRGB;
    Gdiplus::GpRect whole(0, 0, static_cast<INT>(width), static_cast<INT>(height));
    Gdiplus::BitmapData data = {};
    if (gp::GdipBitmapLockBits(decoded.Get(), &whole, Gdiplus::ImageLockModeRead, format, &data) != Gdiplus::Ok)
        return false;
    // From here to the unlock there must be no early return; a failed creation passes through it
    // as well.
    const bool created = CreateDib(static_cast<int>(width), static_cast<int>(height), alpha ? 32 : 24);
    if (created) {
        const size_t rowBytes = static_cast<size_t>(width) * (alpha ? 4 : 3);
        for (UINT y = 0; y < height; ++y) {
            // Stride and pitch may differ, so each row is located separately and only its pixel
            // bytes are copied. The offset is signed because a GDI+ stride can be negative.
            const BYTE* from = static_cast<const BYTE*>(data.Scan0) + static_cast<ptrdiff_t>(y) * data.Stride;
            std::memcpy(bits_ + static_cast<ptrdiff_t>(y) * pitch_, from, rowBytes);
        }
        hasAlpha_ = alpha;
    }
    gp::GdipBitmapUnlockBits(decoded.Get(), &data);
    return created;
}

// A bitmap can be selected into only one DC at a time, so an open DC must be reused. Otherwise the
// caller's `temporary` owns the new one and has to outlive the drawing call.
HDC Image::SourceDcFor(std::unique_ptr<SourceDc>& temporary) const {
    if (openDc_) return openDc_->dc.Get();
    temporary.reset(new SourceDc(bitmap_.Get()));
    return temporary->dc.Get();
}

// Cuts a source rectangle (and the destination with it) down to the part inside a picture of
// `limitX` x `limitY`: AlphaBlend refuses a source that reaches outside the picture and then draws
// nothing at all. False when nothing is left.
static bool ClipToPicture(int limitX, int limitY, int& xDest, int& yDest, int& width, int& height, int& xSource,
                          int& ySource) {
    // With xSource -3, xDest 20 and width 10, this gives xSource 0, xDest 23 and width 7.
    if (xSource < 0) {
        xDest -= xSource;
        width += xSource;
        xSource = 0;
    }
    if (ySource < 0) {
        yDest -= ySource;
        height += ySource;
        ySource = 0;
    }
    // Uses the source position corrected above. With limitX 8, a start at 5 leaves at most 3
    // columns; a start at 9 gives -1, and the result is false.
    if (xSource + width > limitX) width = limitX - xSource;
    if (ySource + height > limitY) height = limitY - ySource;
    return width > 0 && height > 0;
}

bool Image::AlphaBlend(HDC dest, int xDest, int yDest, int width, int height, int xSource, int ySource) const {
    if (IsNull()) return false;
    if (!ClipToPicture(width_, height_, xDest, yDest, width, height, xSource, ySource)) return false;
    std::unique_ptr<SourceDc> temporary;
    const HDC source = SourceDcFor(temporary);
    // A constant alpha of 255 leaves the blending to the pixels' own alpha, or makes it a plain
    // copy when there is none.
    BLENDFUNCTION blend = {AC_SRC_OVER, 0, 255, static_cast<BYTE>(hasAlpha_ ? AC_SRC_ALPHA : 0)};
    // gdi32 is a KnownDLL; msimg32, whose AlphaBlend forwards here, is not.
    return ::GdiAlphaBlend(dest, xDest, yDest, width, height, source, xSource, ySource, width, height, blend) != FALSE;
}

bool Image::BitBlt(HDC dest, int xDest, int yDest, int width, int height, int xSource, int ySource) const {
    if (IsNull()) return false;
    std::unique_ptr<SourceDc> temporary;
    const HDC source = SourceDcFor(temporary);
    return ::BitBlt(dest, xDest, yDest, width, height, source, xSource, ySource, SRCCOPY) != FALSE;
}

bool Image::Draw(HDC dest, int x, int y) const {
    // An empty image has no alpha, so it takes the BitBlt path and gets false there.
    if (hasAlpha_) return AlphaBlend(dest, x, y, width_, height_, 0, 0);
    return BitBlt(dest, x, y, width_, height_, 0, 0);
}

HDC Image::GetDC() {
    if (IsNull()) return nullptr;
    // Nested calls share one DC and are counted; each successful call needs its own ReleaseDC.
    if (!openDc_) openDc_.reset(new SourceDc(bitmap_.Get()));
    ++openDcCount_;
    return openDc_->dc.Get();
}

void Image::ReleaseDC() {
    if (openDcCount_ > 0 && --openDcCount_ == 0) openDc_.reset();
}

}  // namespace winui
