/*
 * Writes and reads shortcut files through the shell's COM link object. IShellLinkW carries the
 * properties, and IPersistFile, queried from the same object, saves them to the file or loads them
 * from it. The writer reports nothing to its caller, while the reader returns false on failure.
 */
#include "engine/shell_link.h"

#include <windows.h>
#include <shlobj.h>

#include <cwchar>

#include "base/code_page.h"
#include "base/handles.h"

bool WorkingDirectoryOf(const wchar_t* target, wchar_t* out, size_t outUnits) {
    if (!CopyBounded(out, outUnits, target)) return false;
    wchar_t* lastBackslash = std::wcsrchr(out, L'\\');
    if (lastBackslash) *lastBackslash = L'\0';
    return true;
}

void WriteShellLink(const wchar_t* target, const wchar_t* linkPath, const wchar_t* arguments) {
    wchar_t workingDir[kShellPathUnits];
    if (!WorkingDirectoryOf(target, workingDir, kShellPathUnits)) return;

    // Declared first so the interfaces are released before COM goes.
    ScopedComInit com;
    ComPtr<IShellLinkW> link;
    if (FAILED(CoCreateInstance(CLSID_ShellLink, nullptr, CLSCTX_INPROC_SERVER, IID_IShellLinkW, link.ReceiveAny()))) {
        return;
    }
    ComPtr<IPersistFile> file;
    if (FAILED(link->QueryInterface(IID_IPersistFile, file.ReceiveAny()))) return;

    // Save writes the object's current state, so every property has to be set before it.
    link->SetPath(target);
    if (arguments) link->SetArguments(arguments);
    link->SetWorkingDirectory(workingDir);
    link->SetShowCmd(SW_SHOWNORMAL);
    file->Save(linkPath, TRUE);
}

bool ReadShellLinkTarget(const wchar_t* linkPath, wchar_t* out, size_t outUnits) {
    if (outUnits == 0) return false;
    // Emptied first, so that the early returns below leave an empty result.
    out[0] = L'\0';
    ScopedComInit com;
    ComPtr<IShellLinkW> link;
    if (FAILED(CoCreateInstance(CLSID_ShellLink, nullptr, CLSCTX_INPROC_SERVER, IID_IShellLinkW, link.ReceiveAny()))) {
        return false;
    }
    ComPtr<IPersistFile> file;
    if (FAILED(link->QueryInterface(IID_IPersistFile, file.ReceiveAny())) || FAILED(file->Load(linkPath, STGM_READ))) {
        return false;
    }
    wchar_t target[kShellPathUnits] = {};
    // GetPath answers S_FALSE when the link has no path, which a FAILED test would let through.
    if (link->GetPath(target, int(kShellPathUnits), nullptr, 0) != S_OK || target[0] == L'\0') return false;
    if (!CopyBounded(out, outUnits, target)) {
        out[0] = L'\0';
        return false;
    }
    return true;
}
