#pragma once

#include <cstddef>

// The welcome window's rule for shortening the install directory it shows; no window code, so
// it builds anywhere (the native fuzz target compiles it too).
constexpr size_t kDisplayPathUnits = 260;

// Hides one more folder level just before the last component: D:\a\b\c\name becomes
// D:\a\b\...\name, then D:\a\...\name. The first "\...\" already in the text is taken out
// before the level is hidden. False, leaving the buffer untouched, when size is not 260, when
// there is no level left to hide, or when the result would not fit the buffer.
bool ShortenDisplayPath(wchar_t* path, size_t size);

// When no level is left to hide, the last component itself gives way in its middle: its first
// call puts "..." in place of its middle character, each later one takes one more character
// beside the "..." from the longer side (from the end on a tie), so the drive and both ends of the name stay readable
// (D:\...\averyverylongname -> D:\...\avery...ngname). False, leaving the buffer untouched, when
// one character is left on each side of the "...", or the result would not fit size units.
bool ShortenLastComponent(wchar_t* path, size_t size);
