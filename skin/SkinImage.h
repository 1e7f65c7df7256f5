// Loading skin pictures from the program's resources and preparing them for blending.
#pragma once

#include <windows.h>

#include "winui/Image.h"

namespace skin {

// Loads picture `id` (type "PNG") of the program's module into `image`, replacing what it held.
// 1 when the resource was found and read (even if decoding then failed), 0 when it is missing.
// Callers look at image.IsNull() to see whether there is a picture.
int LoadSkinImage(winui::Image& image, int id);

// Premultiplies the colour bytes of 32-bit BGRA rows by their alpha, truncating. With
// `nudgeWhite` a pixel that is then pure white gets blue 254, so the white key keeps it.
void PremultiplyPixels(BYTE* bits, int width, int height, int pitch, bool nudgeWhite);

// PremultiplyPixels over a loaded 32-bit image; other images are left alone.
void PremultiplyAlpha(winui::Image& image, bool nudgeWhite);

}  // namespace skin
