// Folder creation, tree removal and resource extraction against the real file system of the
// test prefix.
#include <gtest/gtest.h>
#include <windows.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

#include "base/handles.h"
#include "engine/file_system.h"
#include "engine/held_install_folder.h"
#include "engine/install_log.h"
#include "engine/install_outcome.h"
#include "engine/path_table.h"
#include "engine/payload_extraction.h"
#include "engine/shell_link.h"
#include "engine/tree_removal.h"
#include "support/unix_link.h"
#include "unit/fresh_folder.h"

namespace fs = std::filesystem;

namespace {

const fs::path kRoot = kUnitRoot;

std::string ReadAll(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

void WriteAll(const fs::path& path, const std::string& bytes) {
    std::ofstream(path, std::ios::binary | std::ios::trunc) << bytes;
}

TEST(CreatePathDirectories, MakesOnlyTheParentsOfAPath) {
    const fs::path base = FreshFolder(L"cpd");
    const std::wstring backslashed = base.wstring() + L"\\Games\\vemtar_va2";
    EXPECT_TRUE(CreatePathDirectories(backslashed.c_str()));
    EXPECT_TRUE(fs::is_directory(base / L"Games"));
    EXPECT_FALSE(fs::exists(base / L"Games" / L"vemtar_va2"));

    const std::wstring slashed = L"C:/vt-unit/cpd/Other/vemtar_va2/config/file.txt";
    EXPECT_TRUE(CreatePathDirectories(slashed.c_str()));
    EXPECT_TRUE(fs::is_directory(base / L"Other" / L"vemtar_va2" / L"config"));
    EXPECT_FALSE(fs::exists(base / L"Other" / L"vemtar_va2" / L"config" / L"file.txt"));

    EXPECT_TRUE(CreatePathDirectories(L"C:/vt-unit/cpd/ends/with/separator/"));
    EXPECT_TRUE(fs::is_directory(base / L"ends" / L"with" / L"separator"));
}

TEST(CreatePathDirectories, MixedSeparatorsNeedTheSlashParentsFirst) {
    const fs::path base = FreshFolder(L"mixed");
    // The '/' pass runs first: "C:/vt-unit/mixed/a\b" needs the missing folder "a".
    EXPECT_FALSE(CreatePathDirectories(L"C:/vt-unit/mixed/a\\b/c.txt"));
    EXPECT_FALSE(fs::exists(base / L"a"));
    fs::create_directories(base / L"a");
    EXPECT_TRUE(CreatePathDirectories(L"C:/vt-unit/mixed/a\\b/c.txt"));
    EXPECT_TRUE(fs::is_directory(base / L"a" / L"b"));
}

TEST(CreatePathDirectories, LogsOneLineForASlashFolderThatCannotBeMade) {
    const fs::path base = FreshFolder(L"blocked");
    WriteAll(base / L"file", "a file where a folder should go");
    const std::string before = ReadAll(kInstallLogPath);

    EXPECT_FALSE(CreatePathDirectories(L"C:/vt-unit/blocked/file/sub/x.txt"));
    const std::string after = ReadAll(kInstallLogPath);
    ASSERT_GE(after.size(), before.size());
    EXPECT_EQ("C:/vt-unit/blocked/file   183\r\n", after.substr(before.size()));

    // The backslash pass fails silently.
    EXPECT_FALSE(CreatePathDirectories(L"C:\\vt-unit\\blocked\\file\\sub\\x.txt"));
    EXPECT_EQ(after, ReadAll(kInstallLogPath));
}

TEST(DeleteDirectoryTree, RemovesEverythingEvenTheCurrentDirectory) {
    const fs::path base = FreshFolder(L"tree");
    fs::create_directories(base / L"victim" / L"a" / L"b");
    WriteAll(base / L"victim" / L"top.txt", "x");
    WriteAll(base / L"victim" / L"a" / L"b" / L"deep.bin", std::string(5000, 'd'));
    fs::create_directories(base / L"victim" / L"empty");
    ASSERT_TRUE(SetCurrentDirectoryW((base / L"victim" / L"a").c_str()));

    DeleteDirectoryTree((base / L"victim").c_str());
    EXPECT_FALSE(fs::exists(base / L"victim"));
    EXPECT_TRUE(fs::exists(base));

    DeleteDirectoryTree((base / L"never-there").c_str());  // nothing to list: nothing happens
    EXPECT_TRUE(fs::exists(base));
}

// A relative path resolved after the removal still means what it meant before it.
TEST(DeleteDirectoryTree, GivesTheCurrentDirectoryBack) {
    const fs::path base = FreshFolder(L"tree-cwd");
    fs::create_directories(base / L"stay");
    fs::create_directories(base / L"victim" / L"a");
    wchar_t before[MAX_PATH] = {};
    ASSERT_GT(GetCurrentDirectoryW(MAX_PATH, before), 0u);
    ASSERT_TRUE(SetCurrentDirectoryW((base / L"stay").c_str()));

    DeleteDirectoryTree((base / L"victim").c_str());
    wchar_t after[MAX_PATH] = {};
    GetCurrentDirectoryW(MAX_PATH, after);
    SetCurrentDirectoryW(before);
    EXPECT_FALSE(fs::exists(base / L"victim"));
    EXPECT_EQ(fs::path(base / L"stay"), fs::path(after));
}

// The walk builds every entry's path in one buffer: entries deeper than MAX_PATH are reached too.
TEST(DeleteDirectoryTree, ReachesEntriesPastMaxPath) {
    // The folders may be left from an earlier failed run: FreshFolder's removal stops at MAX_PATH.
    const auto makeFolder = [](const std::wstring& folder) {
        return CreateDirectoryW(folder.c_str(), nullptr) || GetLastError() == ERROR_ALREADY_EXISTS;
    };
    const fs::path base = FreshFolder(L"deep-tree");
    std::wstring deepest = L"\\\\?\\" + (base / L"victim").wstring();
    ASSERT_TRUE(makeFolder(deepest));
    for (int level = 0; level < 12; ++level) {
        deepest += L"\\" + std::wstring(30, wchar_t(L'a' + level));
        ASSERT_TRUE(makeFolder(deepest)) << level;
    }
    const std::wstring deepFile = deepest + L"\\file.txt";
    ASSERT_GT(deepFile.size() - 4, size_t(MAX_PATH));
    ScopedHandle file(
        CreateFileW(deepFile.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, FILE_ATTRIBUTE_NORMAL, nullptr));
    ASSERT_TRUE(file.IsValid());
    file.Close();

    DeleteDirectoryTree((base / L"victim").c_str());
    EXPECT_EQ(INVALID_FILE_ATTRIBUTES, GetFileAttributesW(deepFile.c_str()));
    EXPECT_FALSE(fs::exists(base / L"victim"));
}

// Swaps a folder of the tree for a link to a folder outside it the first time the walk has
// listed a given folder, before it removes that folder's entries: the moment a path-based walk
// would follow the link.
struct LinkSwap {
    fs::path listed;   // the folder whose listing triggers the swap
    fs::path swapped;  // renamed away, a link to outside put in its place
    fs::path outside;
    bool triggered = false;
    bool renamed = false;
};

bool NamesFolder(const wchar_t* walked, const fs::path& folder) {
    std::wstring path = walked;
    if (path.rfind(L"\\\\?\\", 0) == 0) path.erase(0, 4);
    for (wchar_t& c : path) c = c == L'/' ? L'\\' : wchar_t(towlower(c));
    std::wstring expected = folder.wstring();
    for (wchar_t& c : expected) c = wchar_t(towlower(c));
    return path == expected;
}

void SwapForALink(void* context, const wchar_t* folder) {
    LinkSwap& swap = *static_cast<LinkSwap*>(context);
    if (swap.triggered || !NamesFolder(folder, swap.listed)) return;
    swap.triggered = true;
    // A walk that holds the folder open without delete sharing makes this rename fail.
    swap.renamed = MoveFileW(swap.swapped.c_str(), (swap.swapped.wstring() + L"-moved").c_str()) != 0;
    if (swap.renamed) {
        EXPECT_TRUE(e2e::MakeUnixLink(swap.swapped, swap.outside));
    }
}

TEST(DeleteDirectoryTree, NeverFollowsALinkSwappedInDuringTheWalk) {
    struct Case {
        const char* what;
        const wchar_t* listed;  // below the tree
        const wchar_t* swapped;
    } cases[] = {
        {"the folder being walked", L"data", L"data"},
        {"a listed folder not yet entered", L"", L"data"},
        {"a folder two levels down, listed", L"data", L"data\\games"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const fs::path base = kRoot / L"race";
        ASSERT_TRUE(e2e::RemoveUnixPath(base));  // a link left by an earlier run included
        FreshFolder(L"race");
        const fs::path tree = base / L"tree";
        fs::create_directories(tree / L"data" / L"games");
        WriteAll(tree / L"data" / L"victim.txt", "stale");
        WriteAll(tree / L"data" / L"games" / L"victim.txt", "stale");
        fs::create_directories(base / L"outside" / L"games");
        WriteAll(base / L"outside" / L"victim.txt", "another user's file");
        WriteAll(base / L"outside" / L"games" / L"victim.txt", "another user's file");

        LinkSwap swap{c.listed[0] ? tree / c.listed : tree, tree / c.swapped, base / L"outside"};
        const TreeWalkObserver observer = {SwapForALink, &swap};
        DeleteDirectoryTree(tree.c_str(), &observer);

        EXPECT_TRUE(swap.triggered);
        EXPECT_EQ("another user's file", ReadAll(base / L"outside" / L"victim.txt"));
        EXPECT_EQ("another user's file", ReadAll(base / L"outside" / L"games" / L"victim.txt"));
    }
}

TEST(ExtractPayloadResource, WritesTheResourceBytes) {
    const fs::path base = FreshFolder(L"extract");
    const fs::path target = base / L"payload.bin";
    WriteAll(target, std::string(100000, 'o'));  // a longer old file is replaced whole

    EXPECT_TRUE(ExtractPayloadResource(7001, L"IVT", target.c_str()));
    const std::string expected("payload fixture\r\n\x00\x01\x02\xff binary tail", 33);
    EXPECT_EQ(expected, ReadAll(target));
}

TEST(ExtractPayloadResource, AMissingResourceGivesAnEmptyFile) {
    const fs::path base = FreshFolder(L"extract-empty");
    const fs::path target = base / L"empty.dat";
    WriteAll(target, "old contents");
    EXPECT_TRUE(ExtractPayloadResource(7002, L"IVT", target.c_str()));
    EXPECT_TRUE(fs::exists(target));
    EXPECT_EQ(0u, fs::file_size(target));
}

TEST(ExtractPayloadResource, FailsWhenTheFileCannotBeMade) {
    const fs::path base = FreshFolder(L"extract-fail");
    EXPECT_FALSE(ExtractPayloadResource(7001, L"IVT", (base / L"missing" / L"x.bin").c_str()));

    // Held open by someone else without sharing: neither written nor replaced.
    const fs::path held = base / L"held.bin";
    WriteAll(held, "in use");
    HANDLE holder = CreateFileW(held.c_str(), GENERIC_READ, 0, nullptr, OPEN_EXISTING, 0, nullptr);
    ASSERT_NE(INVALID_HANDLE_VALUE, holder);
    EXPECT_FALSE(ExtractPayloadResource(7001, L"IVT", held.c_str()));
    EXPECT_FALSE(ExtractPayloadResource(7002, L"IVT", held.c_str()));
    CloseHandle(holder);
    EXPECT_EQ("in use", ReadAll(held));
}

}  // namespace

// The write reports why a file was not written: the system's error code, 0 when it was.
TEST(WritePayloadFile, ReportsTheErrorCode) {
    const fs::path base = FreshFolder(L"extract-codes");
    WriteAll(base / L"held.bin", "in use");
    HANDLE holder = CreateFileW((base / L"held.bin").c_str(), GENERIC_READ, 0, nullptr, OPEN_EXISTING, 0, nullptr);
    ASSERT_NE(INVALID_HANDLE_VALUE, holder);
    fs::create_directories(base / L"folder.bin");
    struct Case {
        const char* what;
        WORD id;
        fs::path path;
        DWORD error;
    } cases[] = {
        {"written", 7001, base / L"new.bin", ERROR_SUCCESS},
        {"written empty", 7002, base / L"empty.bin", ERROR_SUCCESS},
        {"held open", 7001, base / L"held.bin", ERROR_SHARING_VIOLATION},
        {"held open, empty", 7002, base / L"held.bin", ERROR_SHARING_VIOLATION},
        {"a folder in its place", 7001, base / L"folder.bin", ERROR_ACCESS_DENIED},
        {"no folder", 7001, base / L"missing" / L"x.bin", ERROR_PATH_NOT_FOUND},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(c.error, WritePayloadFile(c.id, L"IVT", c.path.c_str()));
    }
    CloseHandle(holder);
}

TEST(InstallOutcome, RecordsTheCountAndTheFirstFile) {
    ResetInstallOutcome();
    EXPECT_TRUE(InstallIsComplete());
    char text[kOutcomeTextSize];
    RecordFileNotWritten("data/games/lol.dat", ERROR_DISK_FULL);
    RecordFileNotWritten("vemtar.exe", ERROR_ACCESS_DENIED);
    EXPECT_FALSE(InstallIsComplete());
    ASSERT_TRUE(DescribeFilesNotWritten(CurrentInstallOutcome(), text, sizeof text));
    EXPECT_STREQ("2 files not written, first: data\\games\\lol.dat (error 112)", text);
    EXPECT_FALSE(DescribeFilesNotWritten(CurrentInstallOutcome(), text, 20));
    EXPECT_STREQ("", text);
    // A path longer than the record is cut, and the description still fits its buffer.
    ResetInstallOutcome();
    const std::string longPath(400, 'a');
    RecordFileNotWritten(longPath.c_str(), 5);
    ASSERT_TRUE(DescribeFilesNotWritten(CurrentInstallOutcome(), text, sizeof text));
    EXPECT_EQ("1 files not written, first: " + std::string(MAX_PATH - 1, 'a') + " (error 5)", text);
    ResetInstallOutcome();
}

// A manifest entry the extraction could not write and that is then found wanting before it runs
// is one file not written; another entry, or the same text outside the manifest, counts again.
TEST(InstallOutcome, AManifestEntryCountsOnce) {
    ResetInstallOutcome();
    ASSERT_GE(PayloadManifest.count, 2);
    RecordFileNotWritten(PayloadManifest.entries[1], ERROR_SHARING_VIOLATION);
    RecordFileNotWritten(PayloadManifest.entries[1], ERROR_FILE_INVALID);
    EXPECT_EQ(1u, CurrentInstallOutcome().filesNotWritten);
    EXPECT_EQ(DWORD(ERROR_SHARING_VIOLATION), CurrentInstallOutcome().firstError);
    RecordFileNotWritten(PayloadManifest.entries[0], ERROR_ACCESS_DENIED);
    const std::string copy(PayloadManifest.entries[1]);
    RecordFileNotWritten(copy.c_str(), ERROR_ACCESS_DENIED);
    EXPECT_EQ(3u, CurrentInstallOutcome().filesNotWritten);
    ResetInstallOutcome();
    RecordFileNotWritten(PayloadManifest.entries[1], ERROR_FILE_INVALID);
    EXPECT_EQ(1u, CurrentInstallOutcome().filesNotWritten);
    EXPECT_EQ(DWORD(ERROR_FILE_INVALID), CurrentInstallOutcome().firstError);
    ResetInstallOutcome();
}

namespace {

// A per-user shortcut folder is opened once as itself and held: it cannot be renamed (and a link
// put in its place) while the shortcut is written through its handle, the shortcut has the bytes
// the shell's own save gives, and a folder that is a link, or lies below one, is not opened.
TEST(PerUserShortcutFolder, HeldWhileItsShortcutIsWrittenAndNeverALink) {
    const fs::path base = FreshFolder(L"per-user");
    const fs::path folder = base / L"Quick Launch";
    fs::create_directories(folder);
    const wchar_t target[] = L"C:\\vt-unit\\My Games\\vemtar\\vemtar.exe";
    WriteShellLink(target, (base / L"by-path.lnk").c_str(), L"-e=5");

    ScopedHandle held(OpenRealFolder(folder.c_str()));
    ASSERT_TRUE(held.IsValid());
    EXPECT_FALSE(MoveFileW(folder.c_str(), (base / L"moved").c_str()));
    WriteShellLinkInFolder(target, held.Get(), L"held.lnk", L"-e=5");
    held.Close();
    EXPECT_EQ(ReadAll(base / L"by-path.lnk"), ReadAll(folder / L"held.lnk"));
    EXPECT_FALSE(ReadAll(folder / L"held.lnk").empty());

    ASSERT_TRUE(e2e::MakeUnixLink(base / L"linked", folder));
    EXPECT_FALSE(ScopedHandle(OpenRealFolder((base / L"linked").c_str())).IsValid());
    fs::create_directories(folder / L"below");
    EXPECT_FALSE(ScopedHandle(OpenRealFolder((base / L"linked" / L"below").c_str())).IsValid());
    EXPECT_TRUE(ScopedHandle(OpenRealFolder((folder / L"below").c_str())).IsValid());
    EXPECT_TRUE(e2e::RemoveUnixPath(base / L"linked"));
}

}  // namespace
