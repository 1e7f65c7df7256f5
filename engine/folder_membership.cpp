/*
 * Compares folder names as text, so neither folder has to exist. Absolute brings both sides into
 * one form, and SamePath then compares them whole or, for containment, up to the folder's length.
 * A command's folder is cut out as written, without being made absolute.
 */
#include "engine/folder_membership.h"

#include <windows.h>

#include <cwchar>

#include "engine/handle_paths.h"

namespace {

// The path made absolute with '\' separators and without trailing ones (a drive's root keeps its
// own); false when it cannot be made or does not fit MAX_PATH.
bool Absolute(const wchar_t* path, wchar_t (&out)[MAX_PATH]) {
    if (path[0] == L'\0') return false;
    const DWORD length = GetFullPathNameW(path, MAX_PATH, out, nullptr);
    // When the buffer is too small the call returns the size it needs, so MAX_PATH or more means
    // out holds no usable path.
    if (length == 0 || length >= MAX_PATH) return false;
    size_t end = length;
    while (end > 3 && out[end - 1] == L'\\') --end;
    out[end] = L'\0';
    return true;
}

}  // namespace

bool IsSameFolder(const wchar_t* a, const wchar_t* b) {
    wchar_t fullA[MAX_PATH];
    wchar_t fullB[MAX_PATH];
    return Absolute(a, fullA) && Absolute(b, fullB) && SamePath(fullA, fullB);
}

bool LiesInFolder(const wchar_t* path, const wchar_t* folder) {
    wchar_t fullPath[MAX_PATH];
    wchar_t fullFolder[MAX_PATH];
    if (!Absolute(path, fullPath) || !Absolute(folder, fullFolder)) return false;
    const size_t folderLength = wcslen(fullFolder);
    if (wcslen(fullPath) <= folderLength + 1) return false;
    // Keeps "C:\games2\a" from counting as below "C:\games": unit 8 is '2', not a separator. A
    // drive's root already ends in one.
    const bool separated = fullFolder[folderLength - 1] == L'\\' || fullPath[folderLength] == L'\\';
    if (!separated) return false;
    fullPath[folderLength] = L'\0';
    return SamePath(fullPath, fullFolder);
}

bool ProgramFolderOfCommand(const wchar_t* command, wchar_t* out, size_t outUnits) {
    if (outUnits == 0) return false;
    out[0] = L'\0';
    const wchar_t* start = command;
    const wchar_t* end = command + wcslen(command);
    if (*start == L'"') {
        ++start;
        // With "C:\games\run.exe" /u the closing quote ends the search before the argument's '/',
        // so the result is C:\games.
        const wchar_t* closing = wcschr(start, L'"');
        if (!closing) return false;
        end = closing;
    }
    const wchar_t* lastSeparator = nullptr;
    for (const wchar_t* c = start; c < end; ++c)
        if (*c == L'\\' || *c == L'/') lastSeparator = c;
    if (!lastSeparator || lastSeparator == start) return false;
    const size_t length = size_t(lastSeparator - start);
    if (length >= outUnits) return false;
    wmemcpy(out, start, length);
    out[length] = L'\0';
    return true;
}
