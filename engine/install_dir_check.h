#pragma once

#include <cstddef>

// Why an install directory is refused before anything is reported or written. A silent run
// that is refused ends with kRefusedExitCode; the wizard shows its path message.
enum class DirVerdict {
    Accepted,
    Empty,
    Root,
    TooLong,
    NoRoomForPayload,
    ForbiddenCharacter,
    DotName,
    LostCharacter,
    Link,
    CannotBeMade,
};

constexpr int kRefusedExitCode = 87;  // ERROR_INVALID_PARAMETER

// A character that cannot stand in a Windows path: control characters, '"', '<', '>', '|', '*',
// and '?' anywhere but in the device prefix "\\?\".
bool HasForbiddenPathCharacter(const wchar_t* dir);

// Checks a code-page-936 directory as the install job will see it: not empty once trailing
// spaces are gone, not a root (its stale folders would be removed there), no name ending in a
// dot nor a "." or ".." in the device namespaces, and its job form plus the longest payload
// path (longestEntry bytes) within a path record. Pure.
DirVerdict CheckNarrowInstallDir(const char* dir, int longestEntry);

// Checks a wide directory and, when it is accepted, converts it into out (outSize bytes, code
// page 936). A character code page 936 cannot hold exactly is refused: turned into anything
// else it would name another folder, a parent one when it ends the name.
DirVerdict AcceptDirectoryArgument(const wchar_t* dir, char* out, size_t outSize, int longestEntry);

// One line of English for the debugger output.
const wchar_t* DescribeVerdict(DirVerdict verdict);
