#pragma once

#include <filesystem>
#include <system_error>

// The unit tests' scratch folders, on the prefix's drive C:.
inline const std::filesystem::path kUnitRoot = L"C:\\vt-unit";

// A folder of that root, emptied for the test that asks for it.
inline std::filesystem::path FreshFolder(const wchar_t* name) {
    std::filesystem::path folder = kUnitRoot / name;
    std::error_code ignored;
    std::filesystem::remove_all(folder, ignored);
    std::filesystem::create_directories(folder);
    return folder;
}
