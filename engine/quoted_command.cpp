/*
 * Puts a program's full path in quotes in front of its arguments, measuring every part first so
 * that the result is either written whole or left empty.
 */
#include "engine/quoted_command.h"

#include <cstring>

namespace {

char* Put(char* end, const char* text, size_t length) {
    std::memcpy(end, text, length);
    return end + length;
}

}  // namespace

bool QuoteProgramCommand(char* out, size_t outSize, const char* dir, const char* separator, const char* command) {
    const char* space = std::strchr(command, ' ');
    const size_t programLength = space ? size_t(space - command) : std::strlen(command);
    const char* arguments = command + programLength;
    const size_t dirLength = std::strlen(dir);
    const size_t separatorLength = std::strlen(separator);
    const size_t argumentsLength = std::strlen(arguments);
    if (dirLength + separatorLength + programLength + argumentsLength + 2 >= outSize) {
        if (outSize > 0) out[0] = '\0';
        return false;
    }
    char* end = out;
    *end++ = '"';
    end = Put(end, dir, dirLength);
    end = Put(end, separator, separatorLength);
    end = Put(end, command, programLength);
    *end++ = '"';
    std::memcpy(end, arguments, argumentsLength + 1);
    return true;
}
