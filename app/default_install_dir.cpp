#include "app/default_install_dir.h"

#include <windows.h>

#include <vector>

#include "engine/code_page.h"
#include "engine/install_settings.h"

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
