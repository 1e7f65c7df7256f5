#include "engine/install_log.h"

#include <cstring>

#include "base/bounded_copy.h"
#include "base/code_page.h"
#include "engine/decimal_text.h"
#include "engine/run_log.h"

const wchar_t kInstallLogPath[] = L"C:\\Windows\\install.log";

// FILE_APPEND_DATA without the right to write elsewhere puts each write at the current end of the
// file, even after another handle has made it longer.
InstallLog::InstallLog(Mode mode)
    : file_(CreateFileW(kInstallLogPath, mode == Mode::Append ? FILE_APPEND_DATA : GENERIC_WRITE,
                        FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr,
                        mode == Mode::Append ? OPEN_ALWAYS : CREATE_ALWAYS, FILE_ATTRIBUTE_NORMAL, nullptr)) {}

void InstallLog::WriteLine(const char* text) {
    // The run log keeps every line, also those the uninstall-data step cuts from this file later
    // and those a Windows folder that cannot be written loses.
    WriteRunLogInstallLogLine(text);
    if (!file_.IsValid()) return;
    // Every byte of the text may be a line feed that becomes two, and the line break follows.
    char line[2 * kLogLineSize];
    size_t length = 0;
    if (!ToTextMode(text, std::strlen(text), line, sizeof line - 2, &length)) return;
    line[length++] = '\r';
    line[length++] = '\n';
    DWORD written = 0;
    WriteFile(file_.Get(), line, DWORD(length), &written, nullptr);
}

void InstallLog::WriteLine(const wchar_t* text) { WriteLine("", text); }

void InstallLog::WriteLine(const char* label, const wchar_t* text) {
    char line[kLogLineSize];
    if (!CopyBounded(line, sizeof line, label)) return;
    const size_t labelLength = std::strlen(line);
    // The text starts on the label's terminator and gets the room left: 1204 of 1216 bytes after a
    // 12-byte label.
    if (!ToCodePage936(text, line + labelLength, sizeof line - labelLength)) return;
    WriteLine(line);
}

void InstallLog::WriteLine(const char* label, int64_t value) {
    char line[kLogLineSize];
    if (CopyBounded(line, sizeof line, label) && AppendDecimal(line, sizeof line, value)) WriteLine(line);
}

bool ToTextMode(const char* text, size_t length, char* out, size_t outSize, size_t* outLength) {
    size_t used = 0;
    *outLength = 0;
    for (size_t i = 0; i < length; ++i) {
        const bool lineFeed = text[i] == '\n';
        if (used + (lineFeed ? 2 : 1) > outSize) return false;
        if (lineFeed) out[used++] = '\r';
        out[used++] = text[i];
    }
    *outLength = used;
    return true;
}

bool ToCodePage936(const wchar_t* text, char* out, size_t outSize) {
    if (outSize == 0) return false;
    out[0] = '\0';
    // The length of -1 makes the count include the terminator, so the size check covers it too.
    const int needed = WideCharToMultiByte(kNarrowCodePage, 0, text, -1, nullptr, 0, nullptr, nullptr);
    if (needed <= 0) return true;  // the log has always taken such a text as empty
    if (size_t(needed) > outSize) return false;
    if (WideCharToMultiByte(kNarrowCodePage, 0, text, -1, out, needed, nullptr, nullptr) != needed) out[0] = '\0';
    return true;
}

void WriteFolderErrorLine(const wchar_t* folder, int32_t code) {
    InstallLog log(InstallLog::Mode::Append);
    char line[kLogLineSize];
    if (ToCodePage936(folder, line, sizeof line) && AppendBounded(line, sizeof line, "   ") &&
        AppendDecimal(line, sizeof line, code)) {
        log.WriteLine(line);
    }
}
