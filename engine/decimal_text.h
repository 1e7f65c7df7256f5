#pragma once

#include <cstddef>
#include <cstdint>

// Appends value in decimal ('-' first when negative) to the terminated text in out. False,
// leaving out as it was, when the digits and the terminator would not fit in outSize bytes.
bool AppendDecimal(char* out, size_t outSize, int64_t value);

// Room for any 32-bit value in decimal and its terminator.
constexpr size_t kDecimalUnits = 11;
// value in decimal, terminated, into out; returns the digits' count.
size_t FormatDecimal(uint32_t value, wchar_t (&out)[kDecimalUnits]);
