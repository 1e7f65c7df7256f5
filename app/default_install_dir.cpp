#include "app/default_install_dir.h"

#include <windows.h>

#include <algorithm>
#include <cstring>
#include <vector>

#include "engine/code_page.h"
#include "engine/install_settings.h"

const char kFallbackInstallDir[] = "C:\\program files\\vemtar";

bool ExpandInstallDirTemplate(char* dir, size_t dirSize, const VariableLookup& variable,
                              const std::string& currentDir) {
    std::string text(dir, strnlen(dir, dirSize));
    std::replace(text.begin(), text.end(), '/', '\\');

    if (!text.empty() && text[0] == '{') {
        const size_t close = text.find('}');
        const std::string name = text.substr(1, close == std::string::npos ? std::string::npos : close - 1);
        // The '}' and the separator after it are skipped.
        const size_t restStart = close == std::string::npos ? text.size() : std::min(close + 2, text.size());
        const std::string rest = text.substr(restStart);
        const std::string value = variable(name);
        if (value.empty()) {
            text = kFallbackInstallDir;
        } else {
            text = value;
            if (text.back() != '\\') text += '\\';
            text += rest;
        }
    }
    if (text.size() < 2 || text[1] != ':') {
        std::string prefix = currentDir;
        if (prefix.empty() || prefix.back() != '\\') prefix += '\\';
        text = prefix + text;
    }
    if (text.size() >= dirSize) return false;
    std::memcpy(dir, text.c_str(), text.size() + 1);
    return true;
}

namespace {

std::string ReadVariable(const std::string& name) {
    wchar_t wideName[kInstallDirSize];
    if (!NarrowToWide(name.c_str(), wideName, kInstallDirSize)) return std::string();
    DWORD units = GetEnvironmentVariableW(wideName, nullptr, 0);
    if (units == 0) return std::string();
    std::vector<wchar_t> value(units);
    if (GetEnvironmentVariableW(wideName, value.data(), units) >= units) return std::string();
    // A value too long for the directory buffer is kept whole so the caller refuses it.
    std::vector<char> narrow(size_t(units) * 2 + 1);
    if (!WideToNarrow(value.data(), narrow.data(), narrow.size())) return std::string();
    return narrow.data();
}

std::string CurrentDirectory() {
    DWORD units = GetCurrentDirectoryW(0, nullptr);
    if (units == 0) return std::string();
    std::vector<wchar_t> dir(units);
    if (GetCurrentDirectoryW(units, dir.data()) >= units) return std::string();
    std::vector<char> narrow(size_t(units) * 2 + 1);
    if (!WideToNarrow(dir.data(), narrow.data(), narrow.size())) return std::string();
    return narrow.data();
}

}  // namespace

bool ExpandDefaultInstallDir() {
    return ExpandInstallDirTemplate(gInstallSettings.installDir, kInstallDirSize, ReadVariable,
                                    CurrentDirectory());
}
