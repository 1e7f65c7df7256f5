#pragma once

#include <cstddef>

// Every narrow text of the program is code page 936, whatever the system's ANSI code page.
constexpr unsigned kNarrowCodePage = 936;

// Converts into a fixed buffer. Returns false, leaving an empty string, when the text does not
// fit (terminator included) or cannot be converted. Characters code page 936 cannot hold become
// '?' on the way to narrow text.
bool WideToNarrow(const wchar_t* text, char* out, size_t outSize);
bool NarrowToWide(const char* text, wchar_t* out, size_t outUnits);

// Copies with the terminator; false (and an empty result) when the text does not fit.
bool CopyBounded(char* out, size_t outSize, const char* text);
bool CopyBounded(wchar_t* out, size_t outUnits, const wchar_t* text);
