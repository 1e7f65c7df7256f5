/*
 * Builds one tab-separated line and appends it to the trace file; the two public functions differ
 * only in the middle column. The file is opened and closed for each line, so no handle or state is
 * kept between calls. Without a usable variable or file the line is dropped silently.
 */
#include "trace_line.h"

#include <windows.h>

#include <string>

namespace {

std::string ToUtf8(const std::wstring& text) {
    // WideCharToMultiByte treats a length of 0 as an error, so empty text is answered here.
    if (text.empty()) return std::string();
    int size = WideCharToMultiByte(CP_UTF8, 0, text.c_str(), int(text.size()), nullptr, 0, nullptr, nullptr);
    std::string out(size_t(size), '\0');
    WideCharToMultiByte(CP_UTF8, 0, text.c_str(), int(text.size()), &out[0], size, nullptr, nullptr);
    return out;
}

std::wstring OwnFileName() {
    std::wstring path(32768, L'\0');
    DWORD length = GetModuleFileNameW(nullptr, &path[0], DWORD(path.size()));
    path.resize(length);
    size_t slash = path.find_last_of(L"\\/");
    return slash == std::wstring::npos ? path : path.substr(slash + 1);
}

std::wstring CurrentDirectory() {
    std::wstring dir(32768, L'\0');
    DWORD length = GetCurrentDirectoryW(DWORD(dir.size()), &dir[0]);
    // When the buffer is too small the call returns the size it needs, not a length, so such a
    // result becomes an empty column.
    dir.resize(length < dir.size() ? length : 0);
    return dir;
}

void AppendLine(const std::wstring& middle) {
    wchar_t traceFile[32768];
    DWORD length = GetEnvironmentVariableW(L"VEMTAR_SAMPLE_TRACE", traceFile, ARRAYSIZE(traceFile));
    if (length == 0 || length >= ARRAYSIZE(traceFile)) return;

    std::string line = ToUtf8(OwnFileName()) + "\t" + ToUtf8(middle) + "\t" +
                       ToUtf8(CurrentDirectory()) + "\n";
    // Append access without general write access puts each write at the file's current end, and
    // sharing for writing lets several programs hold the file open at once.
    HANDLE file = CreateFileW(traceFile, FILE_APPEND_DATA, FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr,
                              OPEN_ALWAYS, FILE_ATTRIBUTE_NORMAL, nullptr);
    if (file == INVALID_HANDLE_VALUE) return;
    DWORD written = 0;
    WriteFile(file, line.data(), DWORD(line.size()), &written, nullptr);
    CloseHandle(file);
}

}  // namespace

void AppendTraceLine() { AppendLine(GetCommandLineW()); }

void AppendTraceEvent(const std::wstring& event) { AppendLine(event); }
