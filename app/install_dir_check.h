#pragma once

#include <cstddef>

// Why an install directory from the command line or the default is refused before anything is
// reported or written. The refusal ends the process with kRefusedExitCode.
enum class DirVerdict { Accepted, Empty, Root, TooLong, NoRoomForPayload, ForbiddenCharacter };

constexpr int kRefusedExitCode = 87;  // ERROR_INVALID_PARAMETER

// A character that cannot stand in a Windows path: control characters, '"', '<', '>', '|', '*'.
bool HasForbiddenPathCharacter(const wchar_t* dir);

// Checks a code-page-936 directory as the install job will see it: not empty once trailing
// spaces are gone, not a root (its stale folders would be removed there), and its job form plus
// the longest payload path (longestEntry bytes) within a path record. Pure.
DirVerdict CheckNarrowInstallDir(const char* dir, int longestEntry);

// Checks a wide directory argument and, when it is accepted, converts it into out (outSize
// bytes, code page 936) with unrepresentable characters blanked.
DirVerdict AcceptDirectoryArgument(const wchar_t* dir, char* out, size_t outSize, int longestEntry);

// One line of English for the debugger output.
const wchar_t* DescribeVerdict(DirVerdict verdict);
