// The custom-install window's ground: the window picture with the path box and the "安装到:" label.
// Built at the first erase and kept for the window's life.
#pragma once

#include <windows.h>

#include "skin/BackgroundCache.h"

namespace skin {

template <class Window>
class CSecondBkgnd {
public:
    // For the window's message map: WM_ERASEBKGND.
    LRESULT OnEraseBkgnd(WPARAM wParam, LPARAM, bool&) {
        const HDC dc = reinterpret_cast<HDC>(wParam);
        BuildSecondGround(background_, dc);
        background_.CopyTo(dc);
        return 1;
    }

    const BackgroundCache& Background() const { return background_; }

protected:
    BackgroundCache background_;
};

}  // namespace skin
