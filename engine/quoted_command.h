#pragma once

#include <cstddef>

// The command line of a program in a folder, as the report lists and the uninstall entry give
// it: "dir separator program" in double quotes, then the command's first space and everything
// after it, where the program is the command up to its first space. False, with an empty
// result, when the whole and its terminator do not fit outSize bytes.
bool QuoteProgramCommand(char* out, size_t outSize, const char* dir, const char* separator, const char* command);
