#include "default_folder_room.h"

#include <cstring>

#include "app/default_install_dir_rules.h"
#include "engine/install_dir_check.h"
#include "engine/install_settings.h"
#include "engine/path_table.h"

namespace {

// The lookup hands the expansion one fixed value for the variable ("" for unset).
ExpansionText ReadFixedValue(void* context, const char*) {
    const char* value = static_cast<const char*>(context);
    return {value, std::strlen(value), false};
}

// The expansion of the default folder under one program-files folder. Without the variable the
// program takes its own fallback folder, which the build tool's copy of the rules does not know
// (it is built once for every edition): that folder is then the edition's, expanded as a default
// folder that names no variable, so a folder without a drive lies below the current directory.
DefaultFolderRoom RoomUnder(const char* programFiles, const std::string& defaultDir, const std::string& fallbackDir) {
    const bool unset = programFiles[0] == '\0';
    const std::string& written = unset ? fallbackDir : defaultDir;
    char dir[kInstallDirSize] = {};
    if (written.size() >= sizeof dir) return {written, 0};
    std::memcpy(dir, written.data(), written.size());
    const VariableLookup lookup = {&ReadFixedValue, const_cast<char*>(programFiles)};
    const ExpansionText currentDir = {"C:\\", 3, false};
    if (!ExpandInstallDirTemplate(dir, sizeof dir, lookup, currentDir)) return {written, 0};
    size_t longest = kPathRecordSize - 1;
    while (longest > 0 && CheckNarrowInstallDir(dir, int(longest)) != DirVerdict::Accepted) --longest;
    return {dir, longest};
}

}  // namespace

DefaultFolderRoom TightestDefaultFolderRoom(const std::string& defaultDir, const std::string& fallbackDir) {
    DefaultFolderRoom tightest = RoomUnder("C:\\Program Files (x86)", defaultDir, fallbackDir);
    for (const char* programFiles : {"C:\\Program Files", ""}) {
        const DefaultFolderRoom room = RoomUnder(programFiles, defaultDir, fallbackDir);
        if (room.longestPathBytes < tightest.longestPathBytes) tightest = room;
    }
    return tightest;
}
