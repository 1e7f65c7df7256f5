// The progress window's ground: the window picture with the track, the start cap, the "%" sign and
// the status line.
// Built at the first erase and kept for the window's life.
#pragma once

#include <windows.h>

#include "skin/BackgroundCache.h"

namespace skin {

template <class Window>
class CThirdBkgnd {
public:
    // For the window's message map: WM_ERASEBKGND.
    LRESULT OnEraseBkgnd(WPARAM wParam, LPARAM, bool&) {
        const HDC dc = reinterpret_cast<HDC>(wParam);
        BuildThirdGround(background_, dc);
        background_.CopyTo(dc);
        return 1;
    }

    const BackgroundCache& Background() const { return background_; }

protected:
    BackgroundCache background_;
};

}  // namespace skin
