/*
 * Turns a PNG resource into a decoded image by copying its bytes to a global memory block and
 * reading them through a stream. Scaling the colours by alpha is a separate step that the caller
 * runs on the loaded image.
 */
#include "skin/SkinImage.h"

#include <objidl.h>

#include <cstring>

#include "winui/Module.h"

namespace skin {

int LoadSkinImage(winui::Image& image, int id) {
    // Emptied first, so a missing resource leaves no earlier picture behind.
    image.Destroy();
    const HINSTANCE module = winui::Module::Instance();
    const HRSRC resource = FindResourceW(module, MAKEINTRESOURCEW(id), L"PNG");
    if (!resource) return 0;
    const HGLOBAL loaded = LoadResource(module, resource);
    if (!loaded) return 0;
    const void* bytes = LockResource(loaded);
    const DWORD size = SizeofResource(module, resource);
    if (!bytes) return 0;

    // The stream owns the block from here on and frees it when released.
    const HGLOBAL block = GlobalAlloc(GMEM_MOVEABLE | GMEM_ZEROINIT, size);
    if (!block) return 1;
    void* target = GlobalLock(block);
    if (!target) {
        GlobalFree(block);
        return 1;
    }
    std::memcpy(target, bytes, size);
    GlobalUnlock(block);
    ComPtr<IStream> stream;
    // Until this call succeeds the block still belongs to this function, which is why the failure
    // path frees it.
    if (FAILED(CreateStreamOnHGlobal(block, TRUE, stream.Receive()))) {
        GlobalFree(block);
        return 1;
    }
    image.Load(stream.Get());
    return 1;
}

// A colour of 200 at alpha 128 becomes 100, and a second pass would make it 50, so run this only
// once per picture.
void PremultiplyPixels(BYTE* bits, int width, int height, int pitch, bool nudgeWhite) {
    for (int y = 0; y < height; ++y) {
        BYTE* pixel = bits + static_cast<ptrdiff_t>(y) * pitch;
        for (int x = 0; x < width; ++x, pixel += 4) {
            const unsigned alpha = pixel[3];
            pixel[0] = static_cast<BYTE>(pixel[0] * alpha / 255);
            pixel[1] = static_cast<BYTE>(pixel[1] * alpha / 255);
            pixel[2] = static_cast<BYTE>(pixel[2] * alpha / 255);
            // Tested after the scaling, so only fully opaque white matches: 255 at alpha 254 has
            // already become 254.
            if (nudgeWhite && pixel[0] == 255 && pixel[1] == 255 && pixel[2] == 255) pixel[0] = 254;
        }
    }
}

void PremultiplyAlpha(winui::Image& image, bool nudgeWhite) {
    // Only 32-bit pictures carry alpha; no window hands in another kind.
    if (image.IsNull() || image.BitsPerPixel() != 32) return;
    PremultiplyPixels(image.Bits(), image.Width(), image.Height(), image.Pitch(), nudgeWhite);
}

}  // namespace skin
