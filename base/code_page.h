#pragma once

#include <cstddef>

#include "base/bounded_copy.h"

// Every narrow text of the program is code page 936, whatever the system's ANSI code page.
constexpr unsigned kNarrowCodePage = 936;

// Converts into a fixed buffer. Returns false, leaving an empty string, when the text does not
// fit (terminator included) or cannot be converted. Characters code page 936 cannot hold become
// '?' on the way to narrow text, never a similar-looking character.
bool WideToNarrow(const wchar_t* text, char* out, size_t outSize);
bool NarrowToWide(const char* text, wchar_t* out, size_t outUnits);

// WideToNarrow that also fails, leaving an empty string, when a character does not come back
// from the narrow text as it was: a path must never name another folder than the one asked for.
// Texts of more than kExactTextUnits units are not converted.
constexpr size_t kExactTextUnits = 1024;
bool WideToNarrowExact(const wchar_t* text, char* out, size_t outSize);
