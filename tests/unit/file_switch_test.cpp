// The switch of the file phase in a scratch folder: staged, switched, undone and recovered from
// its journal; the journal's lines; the registry put back as it was.
#include <gtest/gtest.h>
#include <windows.h>

#include <fstream>
#include <sstream>
#include <string>

#include "base/handles.h"
#include "engine/file_switch.h"
#include "engine/path_table.h"
#include "engine/registry_snapshot.h"
#include "engine/registry_view.h"
#include "engine/switch_journal.h"
#include "fresh_folder.h"

namespace {

namespace fs = std::filesystem;

std::string Read(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream bytes;
    bytes << in.rdbuf();
    return bytes.str();
}

void Write(const fs::path& path, const std::string& bytes) {
    fs::create_directories(path.parent_path());
    std::ofstream(path, std::ios::binary) << bytes;
}

HANDLE OpenFolder(const fs::path& folder) {
    return CreateFileW(folder.c_str(), FILE_LIST_DIRECTORY | FILE_TRAVERSE | FILE_READ_ATTRIBUTES | SYNCHRONIZE,
                       FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr, OPEN_EXISTING,
                       FILE_FLAG_BACKUP_SEMANTICS | FILE_FLAG_OPEN_REPARSE_POINT, nullptr);
}

fs::path Installed(const fs::path& dir, int32_t index) { return dir / fs::u8path(PayloadManifest.entries[index]); }

// An earlier version: every payload path holds "old", and a stale folder holds a file of its own.
void MakeEarlierVersion(const fs::path& dir) {
    for (int32_t i = 0; i < PayloadManifest.count; ++i) Write(Installed(dir, i), "old");
    Write(dir / L"log" / L"earlier.log", "an earlier log");
    Write(dir / L"uninstall.dat", std::string(832, 'u'));
}

void ExpectEarlierVersion(const fs::path& dir) {
    for (int32_t i = 0; i < PayloadManifest.count; ++i)
        EXPECT_EQ("old", Read(Installed(dir, i))) << PayloadManifest.entries[i];
    EXPECT_EQ("an earlier log", Read(dir / L"log" / L"earlier.log"));
    EXPECT_EQ(832u, Read(dir / L"uninstall.dat").size());
    EXPECT_FALSE(fs::exists(dir / kWorkFolderName));
}

// This test program carries no payload resources: every staged file is written empty.
void ExpectNewVersion(const fs::path& dir) {
    for (int32_t i = 0; i < PayloadManifest.count; ++i) {
        EXPECT_TRUE(fs::exists(Installed(dir, i))) << PayloadManifest.entries[i];
        EXPECT_EQ("", Read(Installed(dir, i))) << PayloadManifest.entries[i];
    }
    EXPECT_FALSE(fs::exists(dir / L"log"));  // a stale folder, moved aside and deleted
}

const char kJobForm[] = "C:/vt-unit/switch/";

TEST(FileSwitch, SwitchedThenUndoneGivesTheEarlierVersionBack) {
    const fs::path dir = FreshFolder(L"switch");
    MakeEarlierVersion(dir);
    const ScopedHandle folder(OpenFolder(dir));
    ASSERT_TRUE(folder.IsValid());
    FileSwitch files(folder.Get());
    ASSERT_TRUE(files.Begin(true));
    ASSERT_TRUE(files.StagePayload(kJobForm));
    // Staged beside the earlier files: nothing of theirs has changed yet.
    for (int32_t i = 0; i < PayloadManifest.count; ++i) EXPECT_EQ("old", Read(Installed(dir, i)));
    ASSERT_TRUE(files.Switch());
    ExpectNewVersion(dir);
    EXPECT_TRUE(files.MovedUninstallData());
    EXPECT_FALSE(fs::exists(dir / L"uninstall.dat"));
    files.Undo();
    files.Abandon();
    ExpectEarlierVersion(dir);
}

TEST(FileSwitch, FinishedDeletesWhatWasMovedAside) {
    const fs::path dir = FreshFolder(L"switch");
    MakeEarlierVersion(dir);
    const ScopedHandle folder(OpenFolder(dir));
    FileSwitch files(folder.Get());
    ASSERT_TRUE(files.Begin(true) && files.StagePayload(kJobForm) && files.Switch());
    EXPECT_EQ(FileSwitch::Leftovers::None, files.Finish(dir.c_str()));
    ExpectNewVersion(dir);
    EXPECT_FALSE(fs::exists(dir / kWorkFolderName));
}

// A folder that is not the product's: its stale-named folders and files stay, and whatever
// stands at a payload path stops the switch with nothing moved.
TEST(FileSwitch, AnotherProductsFolderKeepsItsEntries) {
    const fs::path dir = FreshFolder(L"switch");
    Write(dir / L"log" / L"other.log", "its log");
    const ScopedHandle folder(OpenFolder(dir));
    {
        FileSwitch files(folder.Get());
        ASSERT_TRUE(files.Begin(false) && files.StagePayload(kJobForm) && files.Switch());
        files.Finish(dir.c_str());
    }
    EXPECT_EQ("its log", Read(dir / L"log" / L"other.log"));
    EXPECT_TRUE(fs::exists(Installed(dir, 0)));

    Write(Installed(FreshFolder(L"switch"), 3), "another program's");
    const ScopedHandle fresh(OpenFolder(dir));
    FileSwitch files(fresh.Get());
    ASSERT_TRUE(files.Begin(false) && files.StagePayload(kJobForm));
    EXPECT_FALSE(files.Switch());
    files.Abandon();
    EXPECT_EQ("another program's", Read(Installed(dir, 3)));
    EXPECT_FALSE(fs::exists(Installed(dir, 0)));
    EXPECT_FALSE(fs::exists(dir / kWorkFolderName));
}

// What a run killed in the switch leaves: the next run puts it back from the journal, or, once
// every new file was in place, deletes what was moved aside.
TEST(FileSwitch, TheNextRunUndoesOrFinishesAKilledSwitch) {
    struct Case {
        const char* what;
        const wchar_t* journal;
        const char* expected;  // what vemtar.ini holds afterwards
    } cases[] = {
        {"killed after moving the old file aside", L"O 0 \r\nA 0 vemtar.ini\r\n", "old"},
        {"killed after placing the new file", L"O 0 \r\nA 0 vemtar.ini\r\nP 5 vemtar.ini\r\n", "old"},
        {"killed with a line cut short", L"O 0 \r\nA 0 vemtar.ini\r\nP 5 vemtar.i", "old"},
        {"killed after the switch", L"O 0 \r\nA 0 vemtar.ini\r\nP 5 vemtar.ini\r\nD 0 \r\n", "new"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const fs::path dir = FreshFolder(L"recover");
        const fs::path work = dir / kWorkFolderName;
        // Entry n of a part lies in its sub-folder n / 256.
        Write(work / L"old" / L"0" / L"0", "old");
        fs::create_directories(work / L"new" / L"0");
        // A move is written down whole before it is made: a cut line is a move never made.
        const bool placed = std::wstring(c.journal).find(L"P 5 vemtar.ini\r\n") != std::wstring::npos;
        Write(placed ? dir / L"vemtar.ini" : work / L"new" / L"0" / L"5", "new");
        const std::wstring journal = c.journal;
        Write(work / L"journal", std::string(reinterpret_cast<const char*>(journal.data()), journal.size() * 2));
        const ScopedHandle folder(OpenFolder(dir));
        FileSwitch files(folder.Get());
        EXPECT_TRUE(files.RecoverEarlierRun());  // the journal says the folder was the product's
        EXPECT_EQ(c.expected, Read(dir / L"vemtar.ini"));
        EXPECT_FALSE(fs::exists(work));
    }
}

TEST(SwitchJournal, RecordsReadBackAsWrittenAndACutLineEndsTheReading) {
    const JournalRecord records[] = {{JournalKind::Own, 0, L"", 0},
                                     {JournalKind::Aside, 12, L"config", 6},
                                     {JournalKind::Place, 4294967295u, L"data/games/\u4e13.dat", 16},
                                     {JournalKind::Placed, 0, L"", 0}};
    std::wstring text;
    for (const JournalRecord& record : records) {
        wchar_t line[300];
        const size_t units = FormatJournalRecord(record, line, 300);
        ASSERT_NE(0u, units);
        text.append(line, units);
    }
    text += L"A 7 cut";  // a kill in the middle of the next line
    JournalReader reader(text.data(), text.size());
    JournalRecord read;
    for (const JournalRecord& expected : records) {
        ASSERT_TRUE(reader.Next(read));
        EXPECT_EQ(expected.kind, read.kind);
        EXPECT_EQ(expected.number, read.number);
        EXPECT_EQ(std::wstring(expected.path, expected.pathLength), std::wstring(read.path, read.pathLength));
    }
    EXPECT_FALSE(reader.Next(read));

    for (const wchar_t* bad : {L"X 1 a\r\n", L"A  a\r\n", L"A 99999999999 a\r\n", L"A1 a\r\n"}) {
        const std::wstring line = bad;
        JournalReader refusing(line.data(), line.size());
        EXPECT_FALSE(refusing.Next(read)) << std::string(line.begin(), line.end());
    }
    wchar_t tooSmall[8];
    EXPECT_EQ(0u, FormatJournalRecord(records[1], tooSmall, 8));
}

const wchar_t kKept[] = L"SOFTWARE\\vemtar-unit\\kept";
const wchar_t kMade[] = L"SOFTWARE\\vemtar-unit\\made";
const wchar_t kShared[] = L"SOFTWARE\\vemtar-unit\\shared";

void SetString(const wchar_t* keyPath, const wchar_t* name, const wchar_t* data) {
    ScopedKey key;
    ASSERT_EQ(ERROR_SUCCESS, RegCreateKeyExW(HKEY_LOCAL_MACHINE, keyPath, 0, nullptr, 0, KEY_SET_VALUE | kRegistryView,
                                            nullptr, key.Receive(), nullptr));
    RegSetValueExW(key.Get(), name, 0, REG_SZ, reinterpret_cast<const BYTE*>(data),
                   DWORD((wcslen(data) + 1) * sizeof(wchar_t)));
}

std::wstring GetString(const wchar_t* keyPath, const wchar_t* name) {
    wchar_t data[64] = L"";
    DWORD size = sizeof data - sizeof(wchar_t);
    ScopedKey key;
    if (RegOpenKeyExW(HKEY_LOCAL_MACHINE, keyPath, 0, KEY_QUERY_VALUE | kRegistryView, key.Receive()) != ERROR_SUCCESS ||
        RegQueryValueExW(key.Get(), name, nullptr, nullptr, reinterpret_cast<BYTE*>(data), &size) != ERROR_SUCCESS)
        return L"<none>";
    return data;
}

void DeleteUnitKeys() {
    for (const wchar_t* key : {kKept, kMade, kShared}) RegDeleteKeyExW(HKEY_LOCAL_MACHINE, key, kRegistryView, 0);
    RegDeleteKeyExW(HKEY_LOCAL_MACHINE, L"SOFTWARE\\vemtar-unit", kRegistryView, 0);
}

TEST(RegistrySnapshot, RestorePutsEveryRecordedKeyBackAsItWas) {
    DeleteUnitKeys();
    SetString(kKept, L"DisplayName", L"earlier");
    SetString(kKept, L"Extra", L"kept too");
    SetString(kShared, L"other", L"someone else's");
    RegistrySnapshot snapshot;
    ASSERT_TRUE(snapshot.Record(kKept));
    ASSERT_TRUE(snapshot.Record(kMade));
    ASSERT_TRUE(snapshot.Record(kShared, L"vemtar"));

    RegDeleteKeyExW(HKEY_LOCAL_MACHINE, kKept, kRegistryView, 0);
    SetString(kKept, L"DisplayName", L"new");
    SetString(kMade, L"path", L"new");
    SetString(kShared, L"vemtar", L"new");
    snapshot.Restore();

    EXPECT_EQ(L"earlier", GetString(kKept, L"DisplayName"));
    EXPECT_EQ(L"kept too", GetString(kKept, L"Extra"));
    ScopedKey made;
    EXPECT_NE(ERROR_SUCCESS, RegOpenKeyExW(HKEY_LOCAL_MACHINE, kMade, 0, KEY_READ | kRegistryView, made.Receive()));
    EXPECT_EQ(L"<none>", GetString(kShared, L"vemtar"));
    EXPECT_EQ(L"someone else's", GetString(kShared, L"other"));
    DeleteUnitKeys();
}

}  // namespace
