// A large window's ground: `Build` composes it once, from the first erase DC, and every erase
// copies it; the window (the mix-in's `Window`) may draw over the copy with a DrawOverGround(HDC)
// of its own. Kept for the window's life.
#pragma once

#include <windows.h>

#include "skin/BackgroundCache.h"

namespace skin {

template <class Window, void (*Build)(BackgroundCache&, HDC)>
class CGroundMixin {
public:
    // For the WM_ERASEBKGND entry of the window's message map.
    bool EraseBackground(HDC dc) {
        Build(background_, dc);
        background_.CopyTo(dc);
        static_cast<Window*>(this)->DrawOverGround(dc);
        return true;
    }

    const BackgroundCache& Background() const { return background_; }

protected:
    // Nothing over the ground unless the window says otherwise.
    void DrawOverGround(HDC) const {}

    BackgroundCache background_;
};

}  // namespace skin
