#include "default_folder_room.h"

#include <cstring>

#include "app/default_install_dir_rules.h"
#include "engine/install_dir_check.h"
#include "engine/edition.h"
#include "engine/install_settings.h"
#include "engine/path_table.h"

namespace {

// The lookup hands the expansion one fixed value for the variable ("" for unset).
ExpansionText ReadFixedValue(void* context, const char*) {
    const char* value = static_cast<const char*>(context);
    return {value, std::strlen(value), false};
}

DefaultFolderRoom RoomUnder(const char* programFiles) {
    char dir[kInstallDirSize] = {};
    std::memcpy(dir, kDefaultInstallDir, sizeof kDefaultInstallDir);
    const VariableLookup lookup = {&ReadFixedValue, const_cast<char*>(programFiles)};
    const ExpansionText currentDir = {"C:\\", 3, false};
    if (!ExpandInstallDirTemplate(dir, sizeof dir, lookup, currentDir)) return {programFiles, 0};
    size_t longest = kPathRecordSize - 1;
    while (longest > 0 && CheckNarrowInstallDir(dir, int(longest)) != DirVerdict::Accepted) --longest;
    return {dir, longest};
}

}  // namespace

DefaultFolderRoom TightestDefaultFolderRoom() {
    DefaultFolderRoom tightest = RoomUnder("C:\\Program Files (x86)");
    for (const char* programFiles : {"C:\\Program Files", ""}) {
        const DefaultFolderRoom room = RoomUnder(programFiles);
        if (room.longestPathBytes < tightest.longestPathBytes) tightest = room;
    }
    return tightest;
}
