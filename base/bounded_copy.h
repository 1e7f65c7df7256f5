#pragma once

#include <cstddef>
#include <initializer_list>

// Copies with the terminator; false (and an empty result) when the text does not fit.
bool CopyBounded(char* out, size_t outSize, const char* text);
bool CopyBounded(wchar_t* out, size_t outUnits, const wchar_t* text);

// Appends text to the terminated text in out; false, leaving out as it was, when the whole and
// its terminator would not fit.
bool AppendBounded(char* out, size_t outSize, const char* text);

// Joins parts into out; false, with an empty result (only out[0] written), when the whole would
// not fit in outUnits.
bool JoinPath(char* out, size_t outSize, std::initializer_list<const char*> parts);
bool JoinPath(wchar_t* out, size_t outUnits, std::initializer_list<const wchar_t*> parts);
