// The welcome window's ground: the window picture, with the display path, the credit line and the
// stock-code line drawn over it afresh on every erase. The window provides GetWelcomeTexts().
#pragma once

#include "skin/CGroundMixin.h"

namespace skin {

template <class Window>
class CFirstBkgnd : public CGroundMixin<Window, BuildFirstGround> {
public:
    void DrawOverGround(HDC dc) const { DrawWelcomeTexts(dc, static_cast<const Window*>(this)->GetWelcomeTexts()); }
};

}  // namespace skin
