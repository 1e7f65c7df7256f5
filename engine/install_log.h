#pragma once

#include <cstddef>
#include <cstdint>

#include <windows.h>

#include "base/handles.h"

// The install log: a narrow (code page 936) text file in the Windows folder. Text mode: every
// line break is stored as CR LF. It is opened shared, written a line at a time (each line goes
// to disk at once) and closed by each writer. Nothing in the program reads it; a log that cannot
// be opened is silently passed over.
extern const wchar_t kInstallLogPath[];

// Room for the text of the longest line a writer composes, terminator included: the registry
// writer's "value data: " label and up to 599 UTF-16 units of data at two bytes each.
constexpr size_t kLogLineSize = 1216;

class InstallLog {
public:
    enum class Mode { Append, Truncate };
    explicit InstallLog(Mode mode);
    InstallLog(const InstallLog&) = delete;
    InstallLog& operator=(const InstallLog&) = delete;

    // Writes text (code page 936) and a line break; a '\n' inside text becomes CR LF too. A line
    // whose text is longer than kLogLineSize - 1 bytes may be passed over: it is never cut.
    void WriteLine(const char* text);
    // Converts UTF-16 text to code page 936 first.
    void WriteLine(const wchar_t* text);
    // The label, then the text converted to code page 936.
    void WriteLine(const char* label, const wchar_t* text);
    // The label, then the value in decimal.
    void WriteLine(const char* label, int64_t value);

private:
    ScopedHandle file_;
};

// Text-mode line ends: the length bytes of text (NUL bytes included) with every '\n' written as
// "\r\n", unterminated, into out; outLength receives the bytes written. False when they would not
// fit in outSize bytes; twice the length always fits.
bool ToTextMode(const char* text, size_t length, char* out, size_t outSize, size_t* outLength);

// UTF-16 to code page 936; characters the code page cannot hold become '?', and a text the
// conversion refuses becomes empty. False, leaving an empty result, when it does not fit outSize.
bool ToCodePage936(const wchar_t* text, char* out, size_t outSize);

// Appends "<folder>   <code>" for a folder that could not be created.
void WriteFolderErrorLine(const wchar_t* folder, int32_t code);
