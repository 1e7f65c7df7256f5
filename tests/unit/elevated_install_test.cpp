// What an elevated installer starts, runs and loads: the start rule, the reporter's private
// folder, files held and checked until started or loaded, and the DLL search where Windows lacks
// the search flags. Wine runs every program with one token and keeps no access lists on files:
// these test the mechanism.
#include <gtest/gtest.h>
#include <windows.h>
#include <sddl.h>

#include <algorithm>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "base/system_library.h"
#include "engine/dll_search.h"
#include "engine/elevation.h"
#include "engine/install_outcome.h"
#include "engine/path_table.h"
#include "engine/private_folder.h"
#include "engine/verified_payload.h"
#include "unit/fresh_folder.h"

namespace fs = std::filesystem;

namespace {

const fs::path kRoot = kUnitRoot;

void WriteAll(const fs::path& path, const std::string& bytes) {
    std::ofstream(path, std::ios::binary | std::ios::trunc) << bytes;
}

fs::path OwnFolder() {
    wchar_t self[MAX_PATH];
    GetModuleFileNameW(nullptr, self, MAX_PATH);
    return fs::path(self).parent_path();
}

TEST(StartsThroughUserShell, OnlyAnElevatedProcessBesideAnUnelevatedShell) {
    struct Case {
        bool processElevated, shellFound, shellElevated, throughShell;
    } cases[] = {
        {true, true, false, true},    {true, true, true, false},   {true, false, false, false},
        {true, false, true, false},   {false, true, false, false}, {false, true, true, false},
        {false, false, false, false}, {false, false, true, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.processElevated << c.shellFound << c.shellElevated);
        EXPECT_EQ(c.throughShell, StartsThroughUserShell({c.processElevated, c.shellFound, c.shellElevated}));
    }
}

// The product is started only where a user's desktop can be; there as before: through an
// unelevated shell for an elevated installer, else directly.
TEST(ProductStart, NeverWhereNoUsersDesktopIs) {
    struct Case {
        bool userDesktop, processElevated, shellFound, shellElevated;
        ProductStart start;
    } cases[] = {
        {false, true, false, false, ProductStart::NotAtAll},  // SYSTEM in session 0, a service
        {false, false, false, false, ProductStart::NotAtAll},
        {true, true, true, false, ProductStart::ThroughUserShell},
        {true, true, true, true, ProductStart::Directly},
        {true, false, true, false, ProductStart::Directly},
        {true, true, false, false, ProductStart::Directly},  // a shell whose token cannot be read
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.userDesktop << c.processElevated << c.shellFound << c.shellElevated);
        EXPECT_EQ(c.start, DecideProductStart(c.userDesktop, {c.processElevated, c.shellFound, c.shellElevated}));
    }
}

std::wstring SidText(PSID sid) {
    wchar_t* text = nullptr;
    if (!ConvertSidToStringSidW(sid, &text)) return L"?";
    std::wstring result = text;
    LocalFree(text);
    return result;
}

std::wstring OwnUserSid() {
    HANDLE token = nullptr;
    OpenProcessToken(GetCurrentProcess(), TOKEN_QUERY, &token);
    BYTE buffer[sizeof(TOKEN_USER) + SECURITY_MAX_SID_SIZE];
    DWORD size = 0;
    GetTokenInformation(token, TokenUser, buffer, sizeof buffer, &size);
    CloseHandle(token);
    return SidText(reinterpret_cast<TOKEN_USER*>(buffer)->User.Sid);
}

// The access list the folder is made with: protected, full access for SYSTEM and the
// Administrators (and the user, for a process that is not elevated) only, inherited by what is
// inside. Wine keeps no access list on its files, so the list is read from what the folder is
// made with; the folder itself must always be new.
TEST(PrivateFolder, ProtectedListAndAlwaysANewName) {
    for (bool elevated : {true, false}) {
        SCOPED_TRACE(elevated ? "elevated" : "not elevated");
        wchar_t sddl[256];
        ASSERT_TRUE(PrivateFolderSddl(elevated, sddl, 256));
        PSECURITY_DESCRIPTOR descriptor = nullptr;
        ASSERT_TRUE(ConvertStringSecurityDescriptorToSecurityDescriptorW(sddl, SDDL_REVISION_1, &descriptor, nullptr));
        SECURITY_DESCRIPTOR_CONTROL control = 0;
        DWORD revision = 0;
        GetSecurityDescriptorControl(descriptor, &control, &revision);
        EXPECT_NE(0, control & SE_DACL_PROTECTED);
        BOOL present = FALSE;
        BOOL defaulted = FALSE;
        PACL dacl = nullptr;
        ASSERT_TRUE(GetSecurityDescriptorDacl(descriptor, &present, &dacl, &defaulted));
        ASSERT_TRUE(present && dacl);
        std::vector<std::wstring> allowed;
        for (DWORD i = 0; i < dacl->AceCount; ++i) {
            ACCESS_ALLOWED_ACE* ace = nullptr;
            ASSERT_TRUE(GetAce(dacl, i, reinterpret_cast<void**>(&ace)));
            ASSERT_EQ(ACCESS_ALLOWED_ACE_TYPE, ace->Header.AceType);
            EXPECT_EQ(OBJECT_INHERIT_ACE | CONTAINER_INHERIT_ACE,
                      ace->Header.AceFlags & (OBJECT_INHERIT_ACE | CONTAINER_INHERIT_ACE));
            EXPECT_EQ(DWORD(FILE_ALL_ACCESS), ace->Mask);
            allowed.push_back(SidText(&ace->SidStart));
        }
        LocalFree(descriptor);
        std::vector<std::wstring> expected = {L"S-1-5-18", L"S-1-5-32-544"};
        if (!elevated) expected.push_back(OwnUserSid());
        std::sort(allowed.begin(), allowed.end());
        std::sort(expected.begin(), expected.end());
        EXPECT_EQ(expected, allowed);
    }

    const fs::path parent = FreshFolder(L"private");
    wchar_t first[MAX_PATH];
    wchar_t second[MAX_PATH];
    ASSERT_TRUE(CreatePrivateFolder(parent.c_str(), L"Ver", first, MAX_PATH));
    ASSERT_TRUE(CreatePrivateFolder((parent.wstring() + L"\\").c_str(), L"Ver", second, MAX_PATH));
    EXPECT_NE(std::wstring(first), std::wstring(second));
    EXPECT_EQ(parent, fs::path(first).parent_path());
    EXPECT_EQ(0u, fs::path(first).filename().wstring().find(L"Ver"));
    EXPECT_EQ(35u, fs::path(first).filename().wstring().size());
    EXPECT_TRUE(fs::is_directory(first));

    // A name that exists, a folder or a file, is never taken over.
    EXPECT_FALSE(CreatePrivateFolderAt(first));
    const fs::path planted = parent / L"planted";
    WriteAll(planted, "x");
    EXPECT_FALSE(CreatePrivateFolderAt(planted.c_str()));
}

// A file is started or loaded only while it is held against writing and deleting, and only when
// it is the resource's bytes.
TEST(OpenAsWritten, HoldsOnlyTheResourcesBytes) {
    const fs::path base = FreshFolder(L"as-written");
    const std::string payload("payload fixture\r\n\x00\x01\x02\xff binary tail", 33);
    std::string oneByteOff = payload;
    oneByteOff[20] ^= 1;
    struct Case {
        const char* what;
        std::string bytes;
        bool present;
        DWORD error;
    } cases[] = {
        {"the payload", payload, true, 0},
        {"one byte changed", oneByteOff, true, ERROR_FILE_INVALID},
        {"one byte more", payload + "x", true, ERROR_FILE_INVALID},
        {"cut short", payload.substr(0, 32), true, ERROR_FILE_INVALID},
        {"missing", "", false, ERROR_FILE_NOT_FOUND},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const fs::path file = base / L"program.exe";
        std::error_code ignored;
        fs::remove(file, ignored);
        if (c.present) WriteAll(file, c.bytes);
        DWORD error = 0;
        HANDLE held = OpenAsWritten(file.c_str(), 7001, L"IVT", &error);
        EXPECT_EQ(c.error == 0, held != INVALID_HANDLE_VALUE);
        if (held == INVALID_HANDLE_VALUE) {
            EXPECT_EQ(c.error, error);
            continue;
        }
        // Others may read it, as the start does, but neither write nor delete it.
        HANDLE reader = CreateFileW(file.c_str(), GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_DELETE, nullptr,
                                    OPEN_EXISTING, 0, nullptr);
        EXPECT_NE(INVALID_HANDLE_VALUE, reader);
        if (reader != INVALID_HANDLE_VALUE) CloseHandle(reader);
        HANDLE writer = CreateFileW(file.c_str(), GENERIC_WRITE, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE,
                                    nullptr, OPEN_EXISTING, 0, nullptr);
        EXPECT_EQ(INVALID_HANDLE_VALUE, writer);
        if (writer != INVALID_HANDLE_VALUE) CloseHandle(writer);
        EXPECT_FALSE(DeleteFileW(file.c_str()));
        EXPECT_FALSE(MoveFileW(file.c_str(), (base / L"moved.exe").c_str()));
        CloseHandle(held);
        EXPECT_TRUE(DeleteFileW(file.c_str()));
    }
}

// The programs the job starts are found in the manifest as the file system names them: without
// case, with either separator; a file that differs counts as not written.
TEST(OpenInstalledPayload, FindsTheEntryAndCountsAForeignFileAsNotWritten) {
    const int32_t report = FindPayloadEntry("RerararAdezoda.exe");
    ASSERT_GE(report, 0);
    EXPECT_EQ(0, _stricmp(PayloadManifest.entries[report] + (PayloadManifest.entries[report][0] == '/'),
                          "RerararAdezoda.exe"));
    EXPECT_EQ(FindPayloadEntry("js.dll"), FindPayloadEntry("/JS.DLL"));
    EXPECT_GE(FindPayloadEntry("js.dll"), 0);
    EXPECT_EQ(-1, FindPayloadEntry("no-such-program.exe"));

    const fs::path base = FreshFolder(L"installed-payload");
    const fs::path foreign = base / L"js.dll";
    WriteAll(foreign, "not the payload's library");
    ResetInstallOutcome();
    EXPECT_EQ(INVALID_HANDLE_VALUE, OpenInstalledPayload(foreign.c_str(), "js.dll"));
    EXPECT_EQ(1u, CurrentInstallOutcome().filesNotWritten);
    EXPECT_EQ(DWORD(ERROR_FILE_INVALID), CurrentInstallOutcome().firstError);
    EXPECT_EQ(0, _stricmp("js.dll", CurrentInstallOutcome().firstPath + (CurrentInstallOutcome().firstPath[0] == '/')));
    ResetInstallOutcome();
}

// Where SetDefaultDllDirectories is missing (Windows 7 without KB2533623), system DLLs still come
// from System32 by full path and the product library's imports from its own folder.
TEST(DllSearch, WithoutTheSearchFlagsSystemDllsAndSiblingImportsStillResolve) {
    const fs::path folder = FreshFolder(L"dll-search");
    for (const wchar_t* name : {L"sibling_importer.dll", L"sibling_dependency.dll"})
        fs::copy_file(OwnFolder() / L"programs" / name, folder / name);

    EXPECT_FALSE(RestrictDllSearchToSystem32(nullptr));
    EXPECT_FALSE(LibrarySearchFlagsSupported());
    const HMODULE oleacc = LoadSystemLibrary(L"oleacc.dll");
    ASSERT_NE(nullptr, oleacc);
    wchar_t loaded[MAX_PATH];
    wchar_t system[MAX_PATH];
    GetModuleFileNameW(oleacc, loaded, MAX_PATH);
    GetSystemDirectoryW(system, MAX_PATH);
    EXPECT_EQ(0, _wcsicmp(system, fs::path(loaded).parent_path().c_str()));

    const HMODULE importer = LoadProductLibrary((folder / L"sibling_importer.dll").c_str());
    EXPECT_NE(nullptr, importer);
    if (importer) FreeLibrary(importer);
    RestrictDllSearchToSystem32();
}

}  // namespace
