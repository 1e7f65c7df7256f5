// The single-instance mutexes through the system's seams: a mutex another installer made, one
// this process may not open, the private namespace where it exists (and Wine's state, where its
// functions are missing), with the boundary it is asked for.
#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

#include "app/single_instance.h"
#include "engine/handle_paths.h"

namespace {

// What the fake system answers and what it was asked.
struct FakeState {
    std::map<std::wstring, DWORD> errorOf;  // a name's last error; absent: made afresh
    std::vector<std::wstring> mutexesAsked;
    std::wstring boundaryName;
    bool administratorsAdded = false;
    bool namespaceExists = false;
    std::wstring namespaceAlias;
    int namespacesOpen = 0;
};
FakeState gFake;
HANDLE const kFakeSpace = reinterpret_cast<HANDLE>(0x5150);
HANDLE const kFakeBoundary = reinterpret_cast<HANDLE>(0x5160);

HANDLE FakeCreateMutex(const wchar_t* name, DWORD* lastError) {
    gFake.mutexesAsked.push_back(name);
    const auto error = gFake.errorOf.find(name);
    *lastError = error == gFake.errorOf.end() ? ERROR_SUCCESS : error->second;
    if (*lastError == ERROR_ACCESS_DENIED) return nullptr;
    return CreateEventW(nullptr, FALSE, FALSE, nullptr);  // a real handle for the owner to close
}
HANDLE WINAPI FakeCreateBoundary(LPCWSTR name, ULONG) {
    gFake.boundaryName = name;
    return kFakeBoundary;
}
BOOL WINAPI FakeAddSid(HANDLE* boundary, PSID sid) {
    gFake.administratorsAdded = *boundary == kFakeBoundary && IsWellKnownSid(sid, WinBuiltinAdministratorsSid);
    return TRUE;
}
HANDLE WINAPI FakeCreateNamespace(LPSECURITY_ATTRIBUTES, LPVOID boundary, LPCWSTR alias) {
    gFake.namespaceAlias = alias;
    if (boundary != kFakeBoundary || gFake.namespaceExists) {
        SetLastError(ERROR_ALREADY_EXISTS);
        return nullptr;
    }
    ++gFake.namespacesOpen;
    return kFakeSpace;
}
HANDLE WINAPI FakeOpenNamespace(LPVOID boundary, LPCWSTR alias) {
    if (boundary != kFakeBoundary || std::wstring(alias) != gFake.namespaceAlias) return nullptr;
    ++gFake.namespacesOpen;
    return kFakeSpace;
}
BOOLEAN WINAPI FakeCloseNamespace(HANDLE space, ULONG) {
    if (space == kFakeSpace) --gFake.namespacesOpen;
    return TRUE;
}
VOID WINAPI FakeDeleteBoundary(HANDLE) {}

InstanceSystem FakeSystem(bool withNamespaces) {
    InstanceSystem system = {};
    system.createMutex = FakeCreateMutex;
    if (!withNamespaces) return system;  // Wine 8 exports none of them
    system.createBoundary = FakeCreateBoundary;
    system.addSid = FakeAddSid;
    system.createNamespace = FakeCreateNamespace;
    system.openNamespace = FakeOpenNamespace;
    system.closeNamespace = FakeCloseNamespace;
    system.deleteBoundary = FakeDeleteBoundary;
    return system;
}

TEST(SingleInstance, WhatEachAnswerOfTheSystemMeans) {
    EXPECT_EQ(MutexClaim::Taken, ReadMutexClaim(true, ERROR_SUCCESS));
    EXPECT_EQ(MutexClaim::HeldByAnother, ReadMutexClaim(true, ERROR_ALREADY_EXISTS));
    // An elevated installer's mutex, seen from an unelevated one.
    EXPECT_EQ(MutexClaim::HeldByAnother, ReadMutexClaim(false, ERROR_ACCESS_DENIED));
    EXPECT_EQ(MutexClaim::Unknown, ReadMutexClaim(false, ERROR_INVALID_NAME));
}

// Each name held by another installer, or closed to this one, turns the run away and leaves
// nothing held; free names are all held.
TEST(SingleInstance, AnyNameTakenOrDeniedMeansAnotherInstaller) {
    const std::wstring privateName = std::wstring(kInstanceNamespace) + L"\\" + kSingleInstanceMutex;
    struct Case {
        const char* what;
        std::map<std::wstring, DWORD> errorOf;
        bool withNamespaces;
        bool free;
        std::vector<std::wstring> asked;
    } cases[] = {
        {"all free, no private namespace (Wine)", {}, false, true, {kSingleInstanceMutex, kGlobalInstanceMutex}},
        {"all free", {}, true, true, {kSingleInstanceMutex, kGlobalInstanceMutex, privateName}},
        {"an earlier build holds the local name",
         {{kSingleInstanceMutex, ERROR_ALREADY_EXISTS}},
         true,
         false,
         {kSingleInstanceMutex}},
        {"another session's installer holds the global name",
         {{kGlobalInstanceMutex, ERROR_ALREADY_EXISTS}},
         true,
         false,
         {kSingleInstanceMutex, kGlobalInstanceMutex}},
        {"an elevated installer's global name, access denied",
         {{kGlobalInstanceMutex, ERROR_ACCESS_DENIED}},
         false,
         false,
         {kSingleInstanceMutex, kGlobalInstanceMutex}},
        {"the local name access denied",
         {{kSingleInstanceMutex, ERROR_ACCESS_DENIED}},
         false,
         false,
         {kSingleInstanceMutex}},
        {"the private name held",
         {{privateName, ERROR_ALREADY_EXISTS}},
         true,
         false,
         {kSingleInstanceMutex, kGlobalInstanceMutex, privateName}},
        {"a name that cannot be made tells nothing",
         {{kGlobalInstanceMutex, ERROR_INVALID_NAME}},
         false,
         true,
         {kSingleInstanceMutex, kGlobalInstanceMutex}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        gFake = FakeState();
        gFake.errorOf = c.errorOf;
        const InstanceSystem system = FakeSystem(c.withNamespaces);
        HeldInstanceMutexes held;
        EXPECT_EQ(c.free, TakeInstanceMutexes(system, held));
        EXPECT_EQ(c.asked, gFake.mutexesAsked);
        EXPECT_EQ(c.free, held.local.IsValid());
        EXPECT_EQ(c.free && c.withNamespaces, held.privateOne.IsValid());
        EXPECT_EQ(c.free && c.withNamespaces ? 1 : 0, gFake.namespacesOpen);
        ReleaseInstanceMutexes(system, held);
        EXPECT_EQ(0, gFake.namespacesOpen);
    }
}

// The private namespace is bounded by the Administrators group; one another installer made is
// opened, not made again.
TEST(SingleInstance, ThePrivateNamespacesBoundaryIsTheAdministratorsGroup) {
    for (const bool exists : {false, true}) {
        gFake = FakeState();
        gFake.namespaceExists = exists;
        const InstanceSystem system = FakeSystem(true);
        HeldInstanceMutexes held;
        ASSERT_TRUE(TakeInstanceMutexes(system, held));
        EXPECT_EQ(kInstanceBoundary, gFake.boundaryName);
        EXPECT_TRUE(gFake.administratorsAdded);
        EXPECT_EQ(kInstanceNamespace, gFake.namespaceAlias);
        EXPECT_EQ(kFakeSpace, held.space);
        ReleaseInstanceMutexes(system, held);
    }
}

// Reparse tags as facts: links (junctions, symbolic links, and Wine's tag 0) count as links;
// a cloud client's placeholder or a deduplicated file is the file or folder it stands for.
TEST(LinkRule, NameSurrogatesAndTagZeroAreLinksOtherTagsAreNot) {
    constexpr DWORD kFolderPoint = FILE_ATTRIBUTE_DIRECTORY | FILE_ATTRIBUTE_REPARSE_POINT;
    struct Case {
        const char* what;
        DWORD attributes;
        DWORD tag;
        bool link;
    } cases[] = {
        {"a junction", kFolderPoint, IO_REPARSE_TAG_MOUNT_POINT, true},
        {"a directory symbolic link", kFolderPoint, IO_REPARSE_TAG_SYMLINK, true},
        {"a file symbolic link", FILE_ATTRIBUTE_REPARSE_POINT, IO_REPARSE_TAG_SYMLINK, true},
        {"a Unix link under Wine", kFolderPoint, 0, true},
        {"a cloud client's folder", kFolderPoint, 0x9000601Au, false},
        {"a cloud client's placeholder file", FILE_ATTRIBUTE_REPARSE_POINT, 0x9000001Au, false},
        {"a deduplicated file", FILE_ATTRIBUTE_REPARSE_POINT, IO_REPARSE_TAG_DEDUP, false},
        {"a plain folder", FILE_ATTRIBUTE_DIRECTORY, 0, false},
        {"a plain file with a stale tag", FILE_ATTRIBUTE_NORMAL, IO_REPARSE_TAG_SYMLINK, false},
    };
    for (const Case& c : cases) EXPECT_EQ(c.link, CountsAsLink(c.attributes, c.tag)) << c.what;
}

}  // namespace
