#pragma once

#include <windows.h>

// The shipped program is a 32-bit process, which 64-bit Windows points at the 32-bit registry
// view. Every key is opened, created and deleted in that view explicitly, so the 64-bit build
// writes, reads and removes exactly the entries the shipped one does.
constexpr REGSAM kRegistryView = KEY_WOW64_32KEY;
