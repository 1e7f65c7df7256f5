#pragma once

#include <windows.h>

#include <cstddef>

// The install directory as the welcome window shows it: at most 300 pixels wide, hiding folder
// levels before the last component behind "\...\".
constexpr size_t kDisplayPathUnits = 260;
constexpr LONG kDisplayPathMaxWidth = 300;

// Hides one more folder level just before the last component: D:\a\b\c\name becomes
// D:\a\b\...\name, then D:\a\...\name. False when size is not 260, when there is no level left
// to hide, or when the result would not fit the buffer.
bool ShortenDisplayPath(wchar_t* path, size_t size);

struct DisplayPath {
    wchar_t text[kDisplayPathUnits];
    SIZE extent;  // measured with the 12-pixel face
};

// installDir, converted and shortened until it fits, measured on window's device context.
void ComputeDisplayPath(HWND window, const char* installDir, DisplayPath& path);
