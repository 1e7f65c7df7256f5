#include "engine/run_log.h"

#include <cstring>
#include <cwchar>

#include "base/code_page.h"
#include "base/handles.h"
#include "engine/install_log.h"

namespace {

// Written by the main thread and the job thread (install-log lines): one line at a time.
SRWLOCK gRunLogLock = SRWLOCK_INIT;
ScopedHandle gRunLog;

// UTF-16 is converted a piece at a time, so a line of any length needs no more than this.
constexpr int kPieceUnits = 256;

bool IsHighSurrogate(wchar_t c) {
    return c >= 0xD800 && c <= 0xDBFF;
}

void WriteBytes(const void* bytes, size_t size) {
    DWORD written = 0;
    WriteFile(gRunLog.Get(), bytes, DWORD(size), &written, nullptr);
}

bool IsLineBreak(wchar_t c) {
    return c == L'\r' || c == L'\n';
}

// length units of text as UTF-8, line breaks as spaces; a surrogate pair is never split between
// pieces.
void WriteUtf8(const wchar_t* text, size_t length) {
    while (length > 0) {
        wchar_t piece[kPieceUnits];
        int units = 0;
        while (units < kPieceUnits && size_t(units) < length) {
            const wchar_t c = text[units];
            piece[units++] = IsLineBreak(c) ? L' ' : c;
        }
        if (size_t(units) < length && IsHighSurrogate(piece[units - 1])) --units;
        char utf8[3 * kPieceUnits];
        const int bytes = WideCharToMultiByte(CP_UTF8, 0, piece, units, utf8, int(sizeof utf8), nullptr, nullptr);
        if (bytes > 0) WriteBytes(utf8, size_t(bytes));
        text += units;
        length -= size_t(units);
    }
}

// A line break at the end (the debugger's) is the line's own end.
void WriteLineLocked(const char* label, const wchar_t* text) {
    size_t length = std::wcslen(text);
    while (length > 0 && IsLineBreak(text[length - 1])) --length;
    WriteBytes(label, std::strlen(label));
    WriteUtf8(text, length);
    WriteBytes("\r\n", 2);
}

// Every folder of a full path below its root, outermost first; those that exist stay.
void MakeFoldersAbove(const wchar_t* path) {
    wchar_t folder[MAX_PATH];
    for (size_t i = 0; path[i] != L'\0' && i < MAX_PATH; ++i) {
        if (path[i] == L'\\' && i > 0 && path[i - 1] != L'\\' && path[i - 1] != L':') {
            folder[i] = L'\0';
            CreateDirectoryW(folder, nullptr);
        }
        folder[i] = path[i];
    }
}

HANDLE OpenForAppending(const wchar_t* path) {
    return CreateFileW(path, FILE_APPEND_DATA | FILE_READ_ATTRIBUTES | SYNCHRONIZE, FILE_SHARE_READ, nullptr,
                       OPEN_ALWAYS, FILE_ATTRIBUTE_NORMAL, nullptr);
}

}  // namespace

DWORD OpenRunLog(const wchar_t* path) {
    ScopedHandle file(OpenForAppending(path));
    if (!file.IsValid() && GetLastError() == ERROR_PATH_NOT_FOUND) {
        MakeFoldersAbove(path);
        file.Reset(OpenForAppending(path));
    }
    if (!file.IsValid()) return GetLastError();
    // A console, a pipe or another device would take the lines somewhere no one reads them.
    if (GetFileType(file.Get()) != FILE_TYPE_DISK) return ERROR_INVALID_NAME;
    LARGE_INTEGER size = {};
    if (!GetFileSizeEx(file.Get(), &size)) return GetLastError();
    ScopedLock lock(gRunLogLock);
    gRunLog.Reset(file.Release());
    if (size.QuadPart == 0) WriteBytes("\xEF\xBB\xBF", 3);
    return 0;
}

void CloseRunLog() {
    ScopedLock lock(gRunLogLock);
    gRunLog.Close();
}

void WriteRunLogLine(const char* label, const wchar_t* text) {
    ScopedLock lock(gRunLogLock);
    if (gRunLog.IsValid()) WriteLineLocked(label, text);
}

void WriteRunLogInstallLogLine(const char* text) {
    wchar_t wide[kLogLineSize];
    if (NarrowToWide(text, wide, kLogLineSize)) WriteRunLogLine("", wide);
}

void TraceLine(const wchar_t* text) {
    OutputDebugStringW(text);
    WriteRunLogLine("", text);
}
