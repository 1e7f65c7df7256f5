#pragma once

#include <cstddef>
#include <cstdint>

// Appends value in decimal ('-' first when negative) to the terminated text in out. False,
// leaving out as it was, when the digits and the terminator would not fit in outSize bytes.
bool AppendDecimal(char* out, size_t outSize, int64_t value);
