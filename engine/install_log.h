#pragma once

#include <cstdint>
#include <string>

#include <windows.h>

// The install log: a narrow (code page 936) text file in the Windows folder. Text mode: every
// line break is stored as CR LF. It is opened shared, written a line at a time (each line goes
// to disk at once) and closed by each writer. Nothing in the program reads it; a log that cannot
// be opened is silently passed over.
extern const wchar_t kInstallLogPath[];

class InstallLog {
public:
    enum class Mode { Append, Truncate };
    explicit InstallLog(Mode mode);
    ~InstallLog();
    InstallLog(const InstallLog&) = delete;
    InstallLog& operator=(const InstallLog&) = delete;

    // Writes text (code page 936) and a line break; a '\n' inside text becomes CR LF too.
    void WriteLine(const std::string& text);
    // Converts UTF-16 text to code page 936 first.
    void WriteLine(const wchar_t* text);

private:
    HANDLE file_;
};

// Text-mode line ends: every '\n' becomes "\r\n".
std::string ToTextMode(const std::string& text);

// UTF-16 to code page 936 without a length limit; characters the code page cannot hold become '?'.
std::string ToCodePage936(const wchar_t* text);

// Appends "<folder>   <code>" for a folder that could not be created.
void WriteFolderErrorLine(const wchar_t* folder, int32_t code);
