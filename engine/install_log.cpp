#include "engine/install_log.h"

#include <windows.h>

#include <string>
#include <vector>

#include "engine/code_page.h"
#include "engine/handles.h"

const wchar_t kInstallLogPath[] = L"C:\\Windows\\install.log";

namespace {

std::string ToNarrow(const wchar_t* text) {
    int needed = WideCharToMultiByte(kNarrowCodePage, 0, text, -1, nullptr, 0, nullptr, nullptr);
    if (needed <= 0) return std::string();
    std::vector<char> out(size_t(needed), '\0');
    WideCharToMultiByte(kNarrowCodePage, 0, text, -1, out.data(), needed, nullptr, nullptr);
    return out.data();
}

void AppendLogLines(const std::string& lines) {
    ScopedHandle log(CreateFileW(kInstallLogPath, FILE_APPEND_DATA, FILE_SHARE_READ | FILE_SHARE_WRITE,
                                 nullptr, OPEN_ALWAYS, FILE_ATTRIBUTE_NORMAL, nullptr));
    if (!log.IsValid()) return;
    DWORD written = 0;
    WriteFile(log.Get(), lines.data(), DWORD(lines.size()), &written, nullptr);
}

}  // namespace

void WriteFolderErrorLine(const wchar_t* folder, int32_t code) {
    AppendLogLines(ToNarrow(folder) + "   " + std::to_string(code) + "\r\n");
}
