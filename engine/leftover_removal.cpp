#include "engine/leftover_removal.h"

#include <windows.h>
#include <aclapi.h>

#include <cwchar>

#include "base/bounded_copy.h"

namespace {

// Rights on a folder on the way that let their holder put something else in its place: rename or
// delete it or what it holds, or give themselves those rights. Adding a folder beside the path
// (what users may do at a drive's root) changes nothing on it.
constexpr ACCESS_MASK kRedirectingRights = FILE_DELETE_CHILD | DELETE | WRITE_DAC | WRITE_OWNER | GENERIC_WRITE |
                                           GENERIC_ALL;
// In the install folder itself, adding entries is enough to plant one.
constexpr ACCESS_MASK kPlantingRights = kRedirectingRights | FILE_ADD_FILE | FILE_ADD_SUBDIRECTORY;
// How deep the scheduling walks the work folder: what lies deeper stays for the next run.
constexpr int kMaxScheduleDepth = 16;

bool IsAdministratorOrSystem(PSID sid) {
    if (IsWellKnownSid(sid, WinBuiltinAdministratorsSid) || IsWellKnownSid(sid, WinLocalSystemSid)) return true;
    // NT SERVICE\TrustedInstaller, the owner of the system's own folders.
    static const DWORD kTrustedInstaller[] = {80, 956008885, 3418522649u, 1831038044, 1853292631, 2271478464u};
    const PUCHAR count = GetSidSubAuthorityCount(sid);
    const SID_IDENTIFIER_AUTHORITY* authority = GetSidIdentifierAuthority(sid);
    if (!count || *count != 6 || !authority || authority->Value[5] != 5) return false;
    for (DWORD i = 0; i < 6; ++i)
        if (*GetSidSubAuthority(sid, i) != kTrustedInstaller[i]) return false;
    return true;
}

bool FolderChangeableByOthers(const wchar_t* folder, ACCESS_MASK rights) {
    PACL dacl = nullptr;
    PSECURITY_DESCRIPTOR descriptor = nullptr;
    if (GetNamedSecurityInfoW(folder, SE_FILE_OBJECT, DACL_SECURITY_INFORMATION, nullptr, nullptr, &dacl, nullptr,
                              &descriptor) != ERROR_SUCCESS)
        return true;
    bool others = dacl == nullptr;  // no list at all lets everyone do everything
    for (DWORD i = 0; dacl && !others && i < dacl->AceCount; ++i) {
        ACE_HEADER* header = nullptr;
        if (!GetAce(dacl, i, reinterpret_cast<void**>(&header))) {
            others = true;
            break;
        }
        if (header->AceType != ACCESS_ALLOWED_ACE_TYPE || (header->AceFlags & INHERIT_ONLY_ACE)) continue;
        const auto* allowed = reinterpret_cast<ACCESS_ALLOWED_ACE*>(header);
        if ((allowed->Mask & rights) == 0) continue;
        others = !IsAdministratorOrSystem(const_cast<DWORD*>(&allowed->SidStart));
    }
    LocalFree(descriptor);
    return others;
}

bool ScheduleTree(wchar_t* path, size_t length, int depth) {
    if (depth > kMaxScheduleDepth || length + 3 >= MAX_PATH) return false;
    bool all = true;
    wcscpy(path + length, L"\\*");
    WIN32_FIND_DATAW found;
    const HANDLE search = FindFirstFileW(path, &found);
    path[length] = L'\0';
    if (search != INVALID_HANDLE_VALUE) {
        do {
            const wchar_t* name = found.cFileName;
            if (wcscmp(name, L".") == 0 || wcscmp(name, L"..") == 0) continue;
            const size_t nameLength = wcslen(name);
            if (length + 1 + nameLength >= MAX_PATH) {
                all = false;
                continue;
            }
            path[length] = L'\\';
            wmemcpy(path + length + 1, name, nameLength + 1);
            const bool folder = (found.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) &&
                                !(found.dwFileAttributes & FILE_ATTRIBUTE_REPARSE_POINT);
            if (folder) {
                all = ScheduleTree(path, length + 1 + nameLength, depth + 1) && all;
            } else {
                all = MoveFileExW(path, nullptr, MOVEFILE_DELAY_UNTIL_REBOOT) && all;
            }
            path[length] = L'\0';
        } while (FindNextFileW(search, &found));
        FindClose(search);
    }
    return MoveFileExW(path, nullptr, MOVEFILE_DELAY_UNTIL_REBOOT) && all;
}

}  // namespace

bool OnlyAdministratorsCanChange(const wchar_t* installDir) {
    wchar_t folder[MAX_PATH];
    if (!CopyBounded(folder, MAX_PATH, installDir)) return false;
    size_t length = wcslen(folder);
    ACCESS_MASK rights = kPlantingRights;
    while (length > 0) {
        while (length > 0 && (folder[length - 1] == L'\\' || folder[length - 1] == L'/')) --length;
        const bool isRoot = length == 2 && folder[1] == L':';
        folder[length] = L'\0';
        if (isRoot) {
            folder[length++] = L'\\';
            folder[length] = L'\0';
        }
        if (length == 0 || FolderChangeableByOthers(folder, rights)) return false;
        if (isRoot) return true;
        rights = kRedirectingRights;
        while (length > 0 && folder[length - 1] != L'\\' && folder[length - 1] != L'/') --length;
    }
    return false;
}

bool ScheduleRemovalAtRestart(const wchar_t* installDir, const wchar_t* workName) {
    if (!OnlyAdministratorsCanChange(installDir)) return false;
    wchar_t path[MAX_PATH];
    if (!JoinPath(path, MAX_PATH, {installDir, L"\\", workName})) return false;
    return ScheduleTree(path, wcslen(path), 0);
}
