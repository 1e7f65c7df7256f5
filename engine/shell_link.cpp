#include "engine/shell_link.h"

#include <windows.h>
#include <shlobj.h>

#include <cwchar>

#include "base/code_page.h"
#include "base/handles.h"
#include "engine/folder_entries.h"

bool WorkingDirectoryOf(const wchar_t* target, wchar_t* out, size_t outUnits) {
    if (!CopyBounded(out, outUnits, target)) return false;
    wchar_t* lastBackslash = std::wcsrchr(out, L'\\');
    if (lastBackslash) *lastBackslash = L'\0';
    return true;
}

namespace {

// The shortcut to target with its arguments, working directory and show command set; COM must
// be initialised by the caller.
bool ComposeShellLink(const wchar_t* target, const wchar_t* arguments, ComPtr<IShellLinkW>& link) {
    wchar_t workingDir[kShellPathUnits];
    if (!WorkingDirectoryOf(target, workingDir, kShellPathUnits)) return false;
    if (FAILED(CoCreateInstance(CLSID_ShellLink, nullptr, CLSCTX_INPROC_SERVER, IID_IShellLinkW, link.ReceiveAny()))) {
        return false;
    }
    link->SetPath(target);
    if (arguments) link->SetArguments(arguments);
    link->SetWorkingDirectory(workingDir);
    link->SetShowCmd(SW_SHOWNORMAL);
    return true;
}

struct UnlockGlobal {
    void operator()(HGLOBAL memory) const { GlobalUnlock(memory); }
};

}  // namespace

void WriteShellLink(const wchar_t* target, const wchar_t* linkPath, const wchar_t* arguments) {
    // Declared first so the interfaces are released before COM goes.
    ScopedComInit com;
    ComPtr<IShellLinkW> link;
    ComPtr<IPersistFile> file;
    if (!ComposeShellLink(target, arguments, link) || FAILED(link->QueryInterface(IID_IPersistFile, file.ReceiveAny())))
        return;
    file->Save(linkPath, TRUE);
}

void WriteShellLinkInFolder(const wchar_t* target, HANDLE folder, const wchar_t* name, const wchar_t* arguments) {
    ScopedComInit com;
    ComPtr<IShellLinkW> link;
    ComPtr<IPersistStream> persist;
    ComPtr<IStream> stream;
    if (!ComposeShellLink(target, arguments, link) ||
        FAILED(link->QueryInterface(IID_IPersistStream, persist.ReceiveAny())) ||
        FAILED(CreateStreamOnHGlobal(nullptr, TRUE, stream.Receive())) || FAILED(persist->Save(stream.Get(), TRUE))) {
        return;
    }
    HGLOBAL memory = nullptr;
    if (FAILED(GetHGlobalFromStream(stream.Get(), &memory))) return;
    STATSTG stat = {};
    if (FAILED(stream->Stat(&stat, STATFLAG_NONAME)) || stat.cbSize.QuadPart > 0xFFFFFFFFull) return;
    const void* bytes = GlobalLock(memory);
    if (!bytes) return;
    const Owned<HGLOBAL, UnlockGlobal> locked(memory);
    DWORD error = 0;
    const ScopedHandle file(CreateFileInFolder(folder, name, wcslen(name), error));
    DWORD written = 0;
    if (file.IsValid()) WriteFile(file.Get(), bytes, DWORD(stat.cbSize.QuadPart), &written, nullptr);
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
