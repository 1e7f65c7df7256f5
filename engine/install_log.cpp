#include "engine/install_log.h"

#include <vector>

#include "engine/code_page.h"

const wchar_t kInstallLogPath[] = L"C:\\Windows\\install.log";

InstallLog::InstallLog(Mode mode)
    : file_(CreateFileW(kInstallLogPath, mode == Mode::Append ? FILE_APPEND_DATA : GENERIC_WRITE,
                        FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr,
                        mode == Mode::Append ? OPEN_ALWAYS : CREATE_ALWAYS, FILE_ATTRIBUTE_NORMAL, nullptr)) {}

InstallLog::~InstallLog() {
    if (file_ != INVALID_HANDLE_VALUE) CloseHandle(file_);
}

void InstallLog::WriteLine(const std::string& text) {
    if (file_ == INVALID_HANDLE_VALUE) return;
    const std::string line = ToTextMode(text + "\n");
    DWORD written = 0;
    WriteFile(file_, line.data(), DWORD(line.size()), &written, nullptr);
}

void InstallLog::WriteLine(const wchar_t* text) { WriteLine(ToCodePage936(text)); }

std::string ToTextMode(const std::string& text) {
    std::string out;
    out.reserve(text.size() + 8);
    for (char c : text) {
        if (c == '\n') out += '\r';
        out += c;
    }
    return out;
}

std::string ToCodePage936(const wchar_t* text) {
    int needed = WideCharToMultiByte(kNarrowCodePage, 0, text, -1, nullptr, 0, nullptr, nullptr);
    if (needed <= 0) return std::string();
    std::vector<char> out(size_t(needed), '\0');
    WideCharToMultiByte(kNarrowCodePage, 0, text, -1, out.data(), needed, nullptr, nullptr);
    return out.data();
}

void WriteFolderErrorLine(const wchar_t* folder, int32_t code) {
    InstallLog log(InstallLog::Mode::Append);
    log.WriteLine(ToCodePage936(folder) + "   " + std::to_string(code));
}
