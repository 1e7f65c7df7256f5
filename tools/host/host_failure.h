#pragma once

#include <string>

// The build tools stop at the first problem with one line on stderr, prefixed with the tool's
// name, and exit code 1: a build that goes on past it would ship what the line says is wrong.
[[noreturn]] void Fail(const std::string& message);
