// An install is all or nothing: a second version that cannot be installed leaves the first one
// whole with its uninstall entry, an install killed at any moment is finished or undone by the
// next run, and a folder that holds another product keeps everything of its own.
#include <gtest/gtest.h>
#include <aclapi.h>
#include <shlobj.h>

#include <algorithm>
#include <functional>

#include "../support/install_effects.h"
#include "../support/setup_runner.h"
#include "../support/version_two.h"

namespace e2e {
namespace {

const fs::path kRoot = L"C:\\vt-all";
const std::wstring kName = L"Vemtar_zi2\u4e13\u7248";
const std::wstring kUninstallKey = L"SOFTWARE\\Microsoft\\Windows\\CurrentVersion\\Uninstall\\" + kName;
const fs::path kWorkFolder = L".setup-work";

std::vector<std::wstring> SetupLines(const std::vector<std::wstring>& debugLines) {
    std::vector<std::wstring> own;
    for (const std::wstring& line : debugLines)
        if (line.rfind(L"vemtar setup: ", 0) == 0) own.push_back(line);
    return own;
}

RunResult Install(const fs::path& setup, const fs::path& dir, std::vector<std::wstring>* lines = nullptr) {
    std::vector<std::wstring> ignored;
    return RunProgramDebugged(setup, {L"/verysilent", L"x", dir.wstring(), L"0", L"0"}, lines ? *lines : ignored);
}

// Every file of the tree below dir byte for byte, the work folder gone and the entry naming dir.
::testing::AssertionResult HoldsVersion(const Version& version, const fs::path& dir) {
    for (const std::string& file : FilesUnder(SampleTree())) {
        const fs::path installed = dir / fs::u8path(file);
        if (!fs::exists(installed)) return ::testing::AssertionFailure() << file << " is missing";
        if (ReadBytes(installed) != version.Bytes(file)) return ::testing::AssertionFailure() << file << " differs";
    }
    if (fs::exists(dir / kWorkFolder)) return ::testing::AssertionFailure() << "the work folder is still there";
    if (ReadBytes(dir / L"uninstall.dat").size() != 832) return ::testing::AssertionFailure() << "no uninstall.dat";
    const auto location = ReadRegistryString(HKEY_LOCAL_MACHINE, kUninstallKey, L"InstallLocation");
    if (!location || _wcsicmp(location->c_str(), dir.c_str()) != 0)
        return ::testing::AssertionFailure() << "the uninstall entry does not name the folder";
    if (!ReadRegistryString(HKEY_LOCAL_MACHINE, kUninstallKey, L"DisplayName"))
        return ::testing::AssertionFailure() << "the uninstall entry has no DisplayName";
    return ::testing::AssertionSuccess();
}

class AllOrNothing : public ::testing::Test {
protected:
    static void SetUpTestSuite() {
        fs::create_directories(kRoot);
        one_ = new Version(Version::First());
        two_ = new Version(Version::Second(kRoot / L"setup-v2.exe"));
    }
    static void TearDownTestSuite() {
        delete one_;
        delete two_;
    }
    void SetUp() override {
        ASSERT_TRUE(two_->Made()) << "the second version could not be made";
        RemoveTree(dir_);
        ASSERT_EQ(2u, Install(one_->setup, dir_).exitCode);
        ASSERT_TRUE(HoldsVersion(*one_, dir_));
    }
    void TearDown() override { RemoveTree(dir_); }

    static Version* one_;
    static Version* two_;
    const fs::path dir_ = kRoot / L"product";
};
Version* AllOrNothing::one_ = nullptr;
Version* AllOrNothing::two_ = nullptr;

// Upgrades that cannot be made: the first version stays byte for byte with its entry, and the
// run says why in one debugger line and the log.
TEST_F(AllOrNothing, AnUpgradeThatCannotBeMadeLeavesTheFirstVersion) {
    SKIP_UNLESS_SETUP_RUNS();
    struct Case {
        const char* what;
        std::function<HANDLE(const fs::path&)> prepare;  // a handle to close after the run, or null
        std::wstring line;
    } cases[] = {
        {"a payload file held open without delete sharing",
         [](const fs::path& dir) {
             return CreateFileW((dir / L"vemtar.ini").c_str(), GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE,
                                nullptr, OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
         },
         L"vemtar.ini cannot be replaced, close the product and retry (error 32), nothing was changed"},
        {"a payload file its user made read-only",
         [](const fs::path& dir) {
             SetFileAttributesW((dir / L"vemtar.ini").c_str(), FILE_ATTRIBUTE_READONLY);
             return HANDLE(nullptr);
         },
         L"vemtar.ini cannot be replaced, close the product and retry (error 5), nothing was changed"},
        {"an uninstall entry that cannot be written",
         [](const fs::path&) {
             DenyWritingKey(kUninstallKey);
             return HANDLE(nullptr);
         },
         L"registration failed: uninstall entry DisplayName (error 5), install undone"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        SetUp();
        const auto entryBefore = RegistryValueNames(HKEY_LOCAL_MACHINE, kUninstallKey);
        const HANDLE held = c.prepare(dir_);
        std::vector<std::wstring> lines;
        const RunResult run = Install(two_->setup, dir_, &lines);
        if (held && held != INVALID_HANDLE_VALUE) CloseHandle(held);
        AllowWritingKey(kUninstallKey);
        SetFileAttributesW((dir_ / L"vemtar.ini").c_str(), FILE_ATTRIBUTE_NORMAL);
        EXPECT_EQ(1603u, run.exitCode);
        const std::vector<std::wstring> own = SetupLines(lines);
        ASSERT_EQ(1u, own.size());
        if (!c.line.empty()) {
            EXPECT_EQ(L"vemtar setup: " + c.line + L"\n", own[0]);
        }
        const std::vector<std::wstring> log = ReadCrLfLines(L"C:\\Windows\\install.log");
        EXPECT_NE(log.end(), std::find(log.begin(), log.end(), own[0].substr(14, own[0].size() - 15)));
        EXPECT_TRUE(HoldsVersion(*one_, dir_));
        EXPECT_EQ(entryBefore, RegistryValueNames(HKEY_LOCAL_MACHINE, kUninstallKey));
        // And the next run, with nothing in the way, installs the second version.
        EXPECT_EQ(2u, Install(two_->setup, dir_).exitCode);
        EXPECT_TRUE(HoldsVersion(*two_, dir_));
    }
}

// The product running from the folder: its image is moved aside and the new one put in place;
// the old image goes when it can, at the latest with the next run after the product ended.
TEST_F(AllOrNothing, AnUpgradeOverTheRunningProductPutsTheNewProgramInPlace) {
    SKIP_UNLESS_SETUP_RUNS();
    RunningStandIn product(dir_ / L"vemtar.exe");
    ASSERT_TRUE(product.Running());
    const RunResult run = Install(two_->setup, dir_);
    EXPECT_TRUE(run.exitCode == 2 || run.exitCode == 3010) << run.exitCode;
    EXPECT_EQ(two_->Bytes("vemtar.exe"), ReadBytes(dir_ / L"vemtar.exe"));
    EXPECT_EQ(two_->Bytes("vtcore.dll"), ReadBytes(dir_ / L"vtcore.dll"));
    product.End();
    if (run.exitCode == 3010) {
        RestartWine();
        EXPECT_FALSE(fs::exists(dir_ / kWorkFolder));
    }
    EXPECT_EQ(2u, Install(two_->setup, dir_).exitCode);
    EXPECT_TRUE(HoldsVersion(*two_, dir_));
}

// Killed at its first change to the folder, the upgrade has changed nothing of the first
// version; the next run completes it.
TEST_F(AllOrNothing, AnUpgradeKilledAtItsFirstChangeLeavesTheFirstVersion) {
    SKIP_UNLESS_SETUP_RUNS();
    FolderWatch watch(dir_);
    ASSERT_TRUE(watch.Watching());
    KillableSetup upgrade(two_->setup, {L"/verysilent", L"x", dir_.wstring(), L"0", L"0"});
    ASSERT_TRUE(upgrade.Started());
    ASSERT_TRUE(watch.WaitForChange(120000));
    upgrade.Kill();
    for (const std::string& file : FilesUnder(SampleTree()))
        EXPECT_EQ(one_->Bytes(file), ReadBytes(dir_ / fs::u8path(file))) << file;
    EXPECT_TRUE(ReadRegistryString(HKEY_LOCAL_MACHINE, kUninstallKey, L"DisplayName").has_value());
    EXPECT_EQ(2u, Install(two_->setup, dir_).exitCode);
    EXPECT_TRUE(HoldsVersion(*two_, dir_));
}

// Killed at moments spread over its whole run: afterwards one version is whole, or, killed inside
// the switch itself, the work folder is there for the next run; the next run always ends with the
// second version whole.
TEST_F(AllOrNothing, AnUpgradeKilledAtAnyMomentIsFinishedByTheNextRun) {
    SKIP_UNLESS_SETUP_RUNS();
    const DWORD started = GetTickCount();
    ASSERT_EQ(2u, Install(two_->setup, dir_).exitCode);
    const DWORD whole = GetTickCount() - started;
    constexpr int kMoments = 8;
    for (int moment = 1; moment <= kMoments; ++moment) {
        const DWORD after = whole * DWORD(moment) / (kMoments + 1);
        SCOPED_TRACE(testing::Message() << "killed after " << after << " ms of " << whole);
        ASSERT_EQ(2u, Install(one_->setup, dir_).exitCode);
        KillableSetup upgrade(two_->setup, {L"/verysilent", L"x", dir_.wstring(), L"0", L"0"});
        ASSERT_TRUE(upgrade.Started());
        Sleep(after);
        upgrade.Kill();
        const bool first = HoldsVersion(*one_, dir_);
        const bool second = HoldsVersion(*two_, dir_);
        EXPECT_TRUE(first || second || fs::exists(dir_ / kWorkFolder))
            << "neither version whole and nothing for the next run to finish";
        EXPECT_EQ(2u, Install(two_->setup, dir_).exitCode);
        EXPECT_TRUE(HoldsVersion(*two_, dir_));
    }
}

// A folder that holds another product: the install puts its own files beside it and touches
// nothing of the other's (files, uninstall entry, desktop shortcut); with a file of its own
// name in the way it is refused before anything changes.
TEST(AllOrNothingOwnership, AnotherProductsFolderKeepsEverythingOfItsOwn) {
    SKIP_UNLESS_SETUP_RUNS();
    const fs::path games = kRoot / L"Games";
    const std::wstring otherKey = L"SOFTWARE\\Microsoft\\Windows\\CurrentVersion\\Uninstall\\OtherGame_is1";
    const fs::path otherLink = SpecialFolder(CSIDL_COMMON_DESKTOPDIRECTORY) / L"OtherGame.lnk";
    for (const bool colliding : {false, true}) {
        SCOPED_TRACE(colliding ? "with an uninstall.exe of its own" : "without a colliding name");
        RemoveTree(games);
        std::string header(192, '\0');
        header.replace(0, 28, "Inno Setup Uninstall Log (b)");
        header.replace(64, 9, "OtherGame");
        const std::vector<std::pair<std::wstring, std::string>> files = {
            {L"unins000.dat", header},           {L"unins000.exe", "another uninstaller"},
            {L"data\\savegame.sav", "saved"},    {L"config\\other.cfg", "settings"},
            {L"log\\other.log", "its log"},      {L"skin\\other.png", "its picture"},
            {L"vtuninst.dat", "a name like ours"}};
        for (const auto& file : files) WriteBytes(games / file.first, file.second);
        if (colliding) WriteBytes(games / L"uninstall.exe", "its own uninstaller");
        SetRegistryString(HKEY_LOCAL_MACHINE, otherKey, L"InstallLocation", games.wstring() + L"\\");
        SetRegistryString(HKEY_LOCAL_MACHINE, otherKey, L"DisplayName", L"OtherGame");
        ASSERT_TRUE(WriteShortcut(otherLink, games / L"unins000.exe"));

        std::vector<std::wstring> lines;
        const RunResult run = RunSetupDebugged({L"/verysilent", L"x", games.wstring(), L"0", L"1"}, lines);
        EXPECT_EQ(colliding ? 1603u : 2u, run.exitCode);
        for (const auto& file : files) EXPECT_EQ(file.second, ReadBytes(games / file.first)) << file.first;
        EXPECT_TRUE(RegistryKeyExists(HKEY_LOCAL_MACHINE, otherKey));
        EXPECT_TRUE(fs::exists(otherLink));
        if (colliding) {
            EXPECT_EQ("its own uninstaller", ReadBytes(games / L"uninstall.exe"));
            EXPECT_FALSE(fs::exists(games / L"vemtar.exe"));
            EXPECT_FALSE(fs::exists(games / kWorkFolder));
            const std::vector<std::wstring> own = SetupLines(lines);
            ASSERT_EQ(1u, own.size());
            EXPECT_EQ(L"vemtar setup: another program's file is in the way: uninstall.exe (error 80), nothing was "
                      L"changed\n",
                      own[0]);
        } else {
            EXPECT_EQ(ReadBytes(SampleTree() / L"vemtar.exe"), ReadBytes(games / L"vemtar.exe"));
            EXPECT_EQ(ReadBytes(SampleTree() / L"config" / L"acc_mode_settings_default.cfg"),
                      ReadBytes(games / L"config" / L"acc_mode_settings_default.cfg"));
        }
        DeleteRegistryTree(HKEY_LOCAL_MACHINE, otherKey);
        std::error_code ignored;
        fs::remove(otherLink, ignored);
    }
    RemoveTree(games);
}

}  // namespace
}  // namespace e2e
