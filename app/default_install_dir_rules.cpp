#include "app/default_install_dir_rules.h"

#include <algorithm>
#include <cstring>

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
