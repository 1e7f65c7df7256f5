// The welcome window's ground: the window picture, with the display path, the credit line and the
// stock-code line drawn over it afresh on every erase. The window provides GetWelcomeTexts().
// Built at the first erase and kept for the window's life.
#pragma once

#include <windows.h>

#include "skin/BackgroundCache.h"

namespace skin {

template <class Window>
class CFirstBkgnd {
public:
    // For the window's message map: WM_ERASEBKGND.
    LRESULT OnEraseBkgnd(WPARAM wParam, LPARAM, bool&) {
        const HDC dc = reinterpret_cast<HDC>(wParam);
        BuildFirstGround(background_, dc);
        background_.CopyTo(dc);
        DrawWelcomeTexts(dc, static_cast<Window*>(this)->GetWelcomeTexts());
        return 1;
    }

    const BackgroundCache& Background() const { return background_; }

protected:
    BackgroundCache background_;
};

}  // namespace skin
