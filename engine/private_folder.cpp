/*
 * Creates a randomly named folder that has its restricted access list from the moment it exists.
 * CreatePrivateFolder composes the name and hands it to CreatePrivateFolderAt, which turns the
 * text from PrivateFolderSddl into the security descriptor passed to CreateDirectoryW. Elevated
 * processes grant access to the system and administrators alone; others add the current user.
 */
#include "engine/private_folder.h"

#include <objbase.h>
#include <sddl.h>

#include "base/bounded_copy.h"
#include "base/handles.h"
#include "engine/elevation.h"

namespace {

constexpr size_t kSddlUnits = 256;
constexpr size_t kRandomDigits = 32;

// The SID and descriptor conversions allocate their results with LocalAlloc, so LocalFree has to
// release them.
struct FreeLocal {
    void operator()(void* block) const { LocalFree(block); }
};

// Full access for folder and files, inherited by what is made inside; "P" protects the list
// from the parent's entries.
const wchar_t kSystemAndAdministrators[] = L"D:P(A;OICI;FA;;;SY)(A;OICI;FA;;;BA)";

bool CurrentUserSid(wchar_t* out, size_t outUnits) {
    HANDLE tokenHandle = nullptr;
    if (!OpenProcessToken(GetCurrentProcess(), TOKEN_QUERY, &tokenHandle)) return false;
    const ScopedHandle token(tokenHandle);
    // TOKEN_USER only points to its SID, which the system stores behind it in the same buffer,
    // hence the extra room.
    BYTE buffer[sizeof(TOKEN_USER) + SECURITY_MAX_SID_SIZE];
    DWORD size = 0;
    if (!GetTokenInformation(token.Get(), TokenUser, buffer, sizeof buffer, &size)) return false;
    wchar_t* text = nullptr;
    if (!ConvertSidToStringSidW(reinterpret_cast<TOKEN_USER*>(buffer)->User.Sid, &text)) return false;
    const Owned<void*, FreeLocal> owned(text);
    return CopyBounded(out, outUnits, text);
}

bool RandomHex(wchar_t* out) {
    // A version 4 GUID: 122 random bits.
    GUID guid;
    if (FAILED(CoCreateGuid(&guid))) return false;
    BYTE bytes[16];
    static_assert(sizeof bytes == sizeof guid, "a GUID is 16 bytes");
    CopyMemory(bytes, &guid, sizeof bytes);
    static const wchar_t kHex[] = L"0123456789abcdef";
    // Each byte gives two digits, high half first: 0x3f becomes "3f". The 16 bytes fill 32 units
    // and the terminator takes a 33rd.
    for (size_t i = 0; i < sizeof bytes; ++i) {
        out[2 * i] = kHex[bytes[i] >> 4];
        out[2 * i + 1] = kHex[bytes[i] & 15];
    }
    out[kRandomDigits] = L'\0';
    return true;
}

}  // namespace

bool PrivateFolderSddl(bool elevated, wchar_t* out, size_t outUnits) {
    if (elevated) return CopyBounded(out, outUnits, kSystemAndAdministrators);
    wchar_t user[SECURITY_MAX_SID_SIZE * 4];
    if (!CurrentUserSid(user, sizeof user / sizeof user[0])) return false;
    // The user's entry carries the same full, inherited access as the two before it.
    return JoinPath(out, outUnits, {kSystemAndAdministrators, L"(A;OICI;FA;;;", user, L")"});
}

bool CreatePrivateFolderAt(const wchar_t* path) {
    wchar_t sddl[kSddlUnits];
    if (!PrivateFolderSddl(ProcessIsElevated(), sddl, kSddlUnits)) return false;
    PSECURITY_DESCRIPTOR descriptor = nullptr;
    if (!ConvertStringSecurityDescriptorToSecurityDescriptorW(sddl, SDDL_REVISION_1, &descriptor, nullptr))
        return false;
    // Frees the descriptor on return, after CreateDirectoryW has used it through attributes.
    const Owned<void*, FreeLocal> owned(descriptor);
    SECURITY_ATTRIBUTES attributes = {sizeof attributes, descriptor, FALSE};
    return CreateDirectoryW(path, &attributes) != FALSE;  // fails on an existing name
}

bool CreatePrivateFolder(const wchar_t* parent, const wchar_t* prefix, wchar_t* out, size_t outUnits) {
    wchar_t random[kRandomDigits + 1];
    if (!RandomHex(random)) return false;
    const size_t parentUnits = wcslen(parent);
    const bool separated = parentUnits > 0 && (parent[parentUnits - 1] == L'\\' || parent[parentUnits - 1] == L'/');
    // The path is already in out when the creation fails, so only the return value tells whether
    // the folder was made.
    if (!JoinPath(out, outUnits, {parent, separated ? L"" : L"\\", prefix, random})) return false;
    return CreatePrivateFolderAt(out);
}
