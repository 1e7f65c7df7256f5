/*
 * Creates the skin's font; the negated height asks GDI for character height, not cell height.
 */
#include "skin/SkinStyle.h"

namespace skin {

HFONT CreateSkinFont(int height, bool bold) {
    return CreateFontW(-height, 0, 0, 0, bold ? FW_BOLD : 0, FALSE, FALSE, FALSE, 0, OUT_DEFAULT_PRECIS,
                       CLIP_DEFAULT_PRECIS, DEFAULT_QUALITY, 0, kFaceName);
}

}  // namespace skin
