#pragma once

#include <cstddef>

// Copies with the terminator; false (and an empty result) when the text does not fit.
bool CopyBounded(char* out, size_t outSize, const char* text);
bool CopyBounded(wchar_t* out, size_t outUnits, const wchar_t* text);
