// The progress window's ground: the window picture with the track, the start cap, the "%" sign and
// the status line.
#pragma once

#include "skin/CGroundMixin.h"

namespace skin {

template <class Window>
using CThirdBkgnd = CGroundMixin<Window, BuildThirdGround>;

}  // namespace skin
