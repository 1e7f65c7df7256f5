#pragma once

// The disk-space message, naming the space the install really needs: the free-space checks
// compare with the same figure (engine/install_space.h), so freeing what it names is enough.
#include <cstddef>
#include <cstdint>

// "磁盘空间不够\n请选择其它安装路径\n确保磁盘有<megabytes>M的空间". False, leaving an empty text, when
// it does not fit outUnits units (kDiskSpaceTextUnits always do).
bool ComposeDiskSpaceText(uint32_t megabytes, wchar_t* out, size_t outUnits);

constexpr size_t kDiskSpaceTextUnits = 48;
