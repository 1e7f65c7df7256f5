#include "app/default_install_dir.h"

#include <windows.h>

#include <cstring>

#include "base/code_page.h"
#include "engine/install_settings.h"

namespace {

// A value or directory of this many UTF-16 units or more is at least as many bytes in code page
// 936, too long for the directory buffer: it is marked so instead of being read.
constexpr DWORD kWideUnits = kInstallDirSize;
// Code page 936 needs at most two bytes a unit.
constexpr size_t kNarrowSize = 2 * kWideUnits + 1;

// What GetEnvironmentVariableW or GetCurrentDirectoryW answered for a buffer of kWideUnits:
// 0 when there is nothing, the size needed when it did not fit, else the length read.
ExpansionText AsExpansionText(DWORD answer, const wchar_t* wide, char* narrow) {
    if (answer == 0) return {"", 0, false};
    if (answer >= kWideUnits) return {"", 0, true};
    if (!WideToNarrow(wide, narrow, kNarrowSize)) return {"", 0, false};
    return {narrow, std::strlen(narrow), false};
}

// The context is the narrow buffer (kNarrowSize bytes) the value is kept in.
ExpansionText ReadVariable(void* context, const char* name) {
    wchar_t wideName[kInstallDirSize];
    if (!NarrowToWide(name, wideName, kInstallDirSize)) return {"", 0, false};
    wchar_t value[kWideUnits];
    return AsExpansionText(GetEnvironmentVariableW(wideName, value, kWideUnits), value, static_cast<char*>(context));
}

ExpansionText ReadCurrentDirectory(char* narrow) {
    wchar_t dir[kWideUnits];
    return AsExpansionText(GetCurrentDirectoryW(kWideUnits, dir), dir, narrow);
}

}  // namespace

bool ExpandDefaultInstallDir() {
    char currentDir[kNarrowSize];
    char value[kNarrowSize];
    const ExpansionText current = ReadCurrentDirectory(currentDir);
    const VariableLookup lookup = {&ReadVariable, value};
    return ExpandInstallDirTemplate(gInstallSettings.installDir, kInstallDirSize, lookup, current);
}
