#include "engine/shortcut_steps.h"

#include <windows.h>
#include <lm.h>
#include <shellapi.h>
#include <shlobj.h>

#include <cwchar>
#include <initializer_list>

#include "base/bounded_copy.h"
#include "base/code_page.h"
#include "base/handles.h"
#include "engine/build_settings.h"
#include "engine/edition.h"
#include "engine/file_system.h"
#include "engine/folder_entries.h"
#include "engine/held_install_folder.h"
#include "engine/install_settings.h"
#include "engine/shell_link.h"
#include "engine/special_folders.h"
#include "engine/user_shell.h"

namespace {

const wchar_t kRepairTool[] = EDITION_REPAIR_TOOL;
const wchar_t kRepairToolLink[] = EDITION_REPAIR_TOOL_LINK;
const wchar_t kUninstallLinkPrefix[] = EDITION_UNINSTALL_LINK_PREFIX;
const wchar_t kPinnedTaskbar[] = L"\\User Pinned\\TaskBar\\";

// A buffer the network API allocated.
struct FreeNetBuffer {
    void operator()(LPBYTE buffer) const { NetApiBufferFree(buffer); }
};
using ScopedNetBuffer = Owned<LPBYTE, FreeNetBuffer>;

void RunTaskbarVerb(const wchar_t* verb, const wchar_t* link) {
    ShellExecuteForUser(verb, link, nullptr, nullptr, SW_HIDE);
}

bool QueryMajorVersion(unsigned* majorVersion) {
    ScopedNetBuffer info;
    if (NetWkstaGetInfo(nullptr, 100, info.Receive()) != NERR_Success || !info.Get()) return false;
    *majorVersion = reinterpret_cast<const WKSTA_INFO_100*>(info.Get())->wki100_ver_major;
    return true;
}

// A composed path that would not fit is passed over: that one shortcut is not made.
void WriteShortcut(std::initializer_list<const wchar_t*> targetParts, std::initializer_list<const wchar_t*> linkParts,
                   const wchar_t* arguments) {
    wchar_t target[kShellPathUnits];
    wchar_t link[kShellPathUnits];
    if (!JoinPath(target, kShellPathUnits, targetParts) || !JoinPath(link, kShellPathUnits, linkParts)) return;
    WriteShellLink(target, link, arguments);
}

// The per-user folders, each opened once as itself and held without delete sharing while the
// shortcuts are made: a link found there (the pinned folder made a link to the all-users StartUp
// folder, say), or put there later, is never followed. A folder that is missing or a link is
// left out, shortcut, deletion and pinning alike.
struct UserShortcutFolders {
    ScopedHandle quickLaunch;
    ScopedHandle pinned;
};

void OpenUserShortcutFolders(const wchar_t* quickLaunchPath, UserShortcutFolders& folders) {
    folders.quickLaunch.Reset(OpenRealFolder(quickLaunchPath));
    if (!folders.quickLaunch.IsValid()) return;
    size_t nameStart = 0;
    size_t failedEnd = 0;
    DWORD error = 0;
    // "User Pinned\TaskBar\" below it, each folder reached through the one above.
    folders.pinned.Reset(
        OpenFoldersOf(folders.quickLaunch.Get(), kPinnedTaskbar + 1, false, nameStart, failedEnd, error));
}

// Unpins and deletes the shortcuts of an earlier installation, writes the quick-launch shortcut,
// pins it where the shell still can, and writes the pinned-taskbar file afresh.
void ReplaceQuickLaunchShortcuts(const wchar_t* target, const wchar_t* shortcutName) {
    wchar_t quickLaunch[kSpecialFolderUnits];
    if (!SpecialFolderPath(CSIDL_APPDATA, quickLaunch, kSpecialFolderUnits)) return;
    wchar_t linkName[kShellPathUnits];
    wchar_t quickLaunchLink[kShellPathUnits];
    wchar_t pinnedLink[kShellPathUnits];
    UserShortcutFolders folders;
    OpenUserShortcutFolders(quickLaunch, folders);
    const bool named = JoinPath(linkName, kShellPathUnits, {shortcutName, L".lnk"});
    const bool quickLaunchUsable = named && folders.quickLaunch.IsValid() &&
                                   JoinPath(quickLaunchLink, kShellPathUnits, {quickLaunch, L"\\", linkName});
    const bool pinnedUsable = quickLaunchUsable && folders.pinned.IsValid() &&
                              JoinPath(pinnedLink, kShellPathUnits, {quickLaunch, kPinnedTaskbar, linkName});
    const size_t nameLength = wcslen(linkName);

    if (quickLaunchUsable && PathExists(quickLaunchLink)) {
        RunTaskbarVerb(L"taskbarunpin", quickLaunchLink);
        DeleteFileInFolder(folders.quickLaunch.Get(), linkName, nameLength);
        if (pinnedUsable && PathExists(pinnedLink)) {
            RunTaskbarVerb(L"taskbarunpin", pinnedLink);
            DeleteFileInFolder(folders.pinned.Get(), linkName, nameLength);
        }
    }
    if (quickLaunchUsable) WriteShellLinkInFolder(target, folders.quickLaunch.Get(), linkName, EDITION_QUICK_LAUNCH_ARGUMENTS);

    unsigned majorVersion = 0;
    const bool versionKnown = QueryMajorVersion(&majorVersion);
    // Pinning writes into the pinned folder too.
    if (quickLaunchUsable && pinnedUsable && ShouldPinToTaskbar(versionKnown, majorVersion)) {
        RunTaskbarVerb(L"taskbarpin", quickLaunchLink);
    }

    // Whatever pinning put there is replaced by the installer's own shortcut.
    if (!pinnedUsable) return;
    DeleteFileInFolder(folders.pinned.Get(), linkName, nameLength);
    WriteShellLinkInFolder(target, folders.pinned.Get(), linkName, EDITION_QUICK_LAUNCH_ARGUMENTS);
}

void ReplaceDesktopShortcut(const wchar_t* target, const wchar_t* shortcutName) {
    wchar_t desktop[kSpecialFolderUnits];
    wchar_t desktopLink[kShellPathUnits];
    if (!SpecialFolderPath(CSIDL_COMMON_DESKTOPDIRECTORY, desktop, kSpecialFolderUnits) ||
        !JoinPath(desktopLink, kShellPathUnits, {desktop, L"\\", shortcutName, L".lnk"})) {
        return;
    }
    DeleteFileW(desktopLink);
    WriteShellLink(target, desktopLink, EDITION_DESKTOP_ARGUMENTS);
}

}  // namespace

bool ShouldPinToTaskbar(bool versionKnown, unsigned majorVersion) {
    return !versionKnown || majorVersion < 10;
}

void CreateStartMenuShortcuts(const wchar_t* wideFinalDir) {
    wchar_t displayName[kShortcutNameUnits];
    wchar_t shortcutName[kShortcutNameUnits];
    // A name that does not fit would name another folder or file: nothing is made then.
    if (!NarrowToWide(kBuildSettings.displayName, displayName, kShortcutNameUnits)) return;
    wchar_t programs[kSpecialFolderUnits];
    wchar_t folder[kShellPathUnits];
    if (!SpecialFolderPath(CSIDL_COMMON_PROGRAMS, programs, kSpecialFolderUnits) ||
        !JoinPath(folder, kShellPathUnits, {programs, L"\\", displayName})) {
        return;
    }
    CreateDirectoryW(folder, nullptr);

    wchar_t uninstaller[kShortcutNameUnits];
    const bool shortcutNameFits = NarrowToWide(kBuildSettings.shortcutName, shortcutName, kShortcutNameUnits);
    const bool uninstallerFits = NarrowToWide(kBuildSettings.uninstallerFile, uninstaller, kShortcutNameUnits);
    if (shortcutNameFits) {
        WriteShortcut({wideFinalDir, L"\\", kProductProgram.text}, {folder, L"\\", shortcutName, L".lnk"},
                      EDITION_START_MENU_ARGUMENTS);
    }
    // An edition without a repair tool has no link to it.
    if (kRepairTool[0] != L'\0') WriteShortcut({wideFinalDir, L"\\", kRepairTool}, {folder, L"\\", kRepairToolLink}, nullptr);
    if (uninstallerFits) {
        WriteShortcut({wideFinalDir, L"\\", uninstaller}, {folder, L"\\", kUninstallLinkPrefix, displayName, L".lnk"},
                      nullptr);
    }
}

void CreateStartMenuShortcuts() {
    wchar_t dir[kInstallDirSize];
    if (NarrowToWide(gInstallSettings.installDir, dir, kInstallDirSize)) CreateStartMenuShortcuts(dir);
}

void CreateDesktopAndTaskbarShortcuts(const wchar_t* wideFinalDir) {
    wchar_t shortcutName[kShortcutNameUnits];
    wchar_t target[kShellPathUnits];
    if (!NarrowToWide(kBuildSettings.shortcutName, shortcutName, kShortcutNameUnits) ||
        !JoinPath(target, kShellPathUnits, {wideFinalDir, L"\\", kProductProgram.text})) {
        return;
    }
    {
        ScopedComInit com;
        ReplaceQuickLaunchShortcuts(target, shortcutName);
    }
    // COM is started afresh for the desktop shortcut.
    ScopedComInit com;
    ReplaceDesktopShortcut(target, shortcutName);
}

void CreateDesktopAndTaskbarShortcuts() {
    wchar_t dir[kInstallDirSize];
    if (NarrowToWide(gInstallSettings.installDir, dir, kInstallDirSize)) CreateDesktopAndTaskbarShortcuts(dir);
}
