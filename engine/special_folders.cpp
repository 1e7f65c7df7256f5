#include "engine/special_folders.h"

#include <windows.h>
#include <shlobj.h>

std::wstring SpecialFolderPath(int csidl) {
    wchar_t path[MAX_PATH] = {};
    if (FAILED(SHGetFolderPathW(nullptr, csidl, nullptr, SHGFP_TYPE_CURRENT, path)) || path[0] == L'\0') {
        return std::wstring();
    }
    std::wstring folder(path);
    if (csidl == CSIDL_APPDATA) folder += L"\\Microsoft\\Internet Explorer\\Quick Launch";
    return folder;
}
