#include "engine/handle_paths.h"

#include <cstring>
#include <cwchar>

bool FinalPathOf(HANDLE handle, wchar_t* out, size_t outUnits) {
    const DWORD units = outUnits < kLongPathUnits ? DWORD(outUnits) : DWORD(kLongPathUnits);
    const DWORD length = GetFinalPathNameByHandleW(handle, out, units, FILE_NAME_NORMALIZED | VOLUME_NAME_DOS);
    return length > 0 && length < units;
}

bool VolumePathOf(HANDLE handle, wchar_t* out, size_t outUnits) {
    // out first receives the system's record: the name's length in bytes, then the name.
    constexpr size_t kLengthUnits = sizeof(DWORD) / sizeof(wchar_t);
    if (outUnits <= kLengthUnits || outUnits > kLongPathUnits + kLengthUnits) return false;
    if (!GetFileInformationByHandleEx(handle, FileNameInfo, out, DWORD(outUnits * sizeof(wchar_t)))) return false;
    DWORD bytes = 0;
    std::memcpy(&bytes, out, sizeof bytes);
    const size_t length = bytes / sizeof(wchar_t);
    if (length + kLengthUnits >= outUnits) return false;
    wmemmove(out, out + kLengthUnits, length);
    out[length] = L'\0';
    return true;
}

bool CountsAsLink(DWORD attributes, DWORD reparseTag) {
    if (!(attributes & FILE_ATTRIBUTE_REPARSE_POINT)) return false;
    return reparseTag == 0 || IsReparseTagNameSurrogate(reparseTag);
}

bool IsLink(HANDLE handle) {
    FILE_ATTRIBUTE_TAG_INFO info = {};
    if (!GetFileInformationByHandleEx(handle, FileAttributeTagInfo, &info, sizeof info)) return true;
    return CountsAsLink(info.FileAttributes, info.ReparseTag);
}

const wchar_t* WithoutDevicePrefix(const wchar_t* path, wchar_t* out, size_t outUnits) {
    const bool device = path[0] == L'\\' && path[1] == L'\\' && (path[2] == L'?' || path[2] == L'.') && path[3] == L'\\';
    if (!device) return path;
    const wchar_t* rest = path + 4;
    if (_wcsnicmp(rest, L"UNC\\", 4) != 0) return rest;
    // "UNC\server\share" is "\\server\share": one more '\' before what follows "UNC".
    const size_t length = wcslen(rest + 3);
    if (length + 2 > outUnits) return rest;
    out[0] = L'\\';
    wmemcpy(out + 1, rest + 3, length + 1);
    return out;
}

bool SamePath(const wchar_t* a, const wchar_t* b) {
    return CompareStringOrdinal(a, -1, b, -1, TRUE) == CSTR_EQUAL;
}
