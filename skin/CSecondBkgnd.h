// The custom-install window's ground: the window picture with the path box and its label.
#pragma once

#include "skin/CGroundMixin.h"

namespace skin {

template <class Window>
using CSecondBkgnd = CGroundMixin<Window, BuildSecondGround>;

}  // namespace skin
