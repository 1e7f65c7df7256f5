// The welcome window takes its install directory from an earlier installation's uninstall entry
// (value "InstallLocation"). Each row stores one kind of value, starts the real wizard and reads
// the directory back where a user sees it whole: the custom-install window's path box, opened
// by the change-path link. A value that is refused leaves the default directory.
#include <gtest/gtest.h>

#include <functional>
#include <ostream>
#include <string>

#include "../support/install_effects.h"
#include "../support/setup_runner.h"
#include "../support/wizard_driver.h"

namespace e2e {
namespace {

const std::wstring kUninstallKey =
    L"SOFTWARE\\Microsoft\\Windows\\CurrentVersion\\Uninstall\\Vemtar_zi2\u4e13\u7248";
constexpr int kChangePath = 2003;
constexpr int kPathBox = 2006;

enum class Entry { kNone, kWithoutValue, kWithValue };

struct LocationRow {
    const char* name;
    Entry entry;
    DWORD type;
    // The value's text; REG_SZ and REG_BINARY store it with its terminator, REG_DWORD its four
    // bytes alone, so that each would read as a path if its type were not looked at.
    std::wstring text;
    bool accepted;
};

void PrintTo(const LocationRow& row, std::ostream* out) { *out << row.name; }

// A path of exactly `units` characters, several folders deep, ending in a folder name.
std::wstring PathOfLength(size_t units) {
    std::wstring path = L"C:\\vt-loc";
    while (path.size() < units) path += L"\\folder" + std::to_wstring(path.size());
    path.resize(units);
    if (path.back() == L'\\') path.back() = L'x';
    return path;
}

// The default directory of this prefix: PROGRAMFILES with the product folder.
std::wstring DefaultDirectory() {
    wchar_t programFiles[MAX_PATH] = {};
    const DWORD units = GetEnvironmentVariableW(L"ProgramFiles", programFiles, MAX_PATH);
    EXPECT_TRUE(units > 0 && units < MAX_PATH);
    return std::wstring(programFiles) + L"\\vemtar_va2";
}

void StoreEntry(const LocationRow& row) {
    DeleteRegistryTree(HKEY_LOCAL_MACHINE, kUninstallKey);
    if (row.entry == Entry::kNone) return;
    SetRegistryString(HKEY_LOCAL_MACHINE, kUninstallKey, L"DisplayName", L"Vemtar");
    if (row.entry == Entry::kWithoutValue) return;
    const DWORD bytes = DWORD(row.type == REG_DWORD ? sizeof(DWORD) : (row.text.size() + 1) * sizeof(wchar_t));
    ASSERT_TRUE(row.type != REG_DWORD || row.text.size() * sizeof(wchar_t) == sizeof(DWORD));
    HKEY key = nullptr;
    ASSERT_EQ(ERROR_SUCCESS, RegOpenKeyExW(HKEY_LOCAL_MACHINE, kUninstallKey.c_str(), 0, KEY_SET_VALUE | kInstallerView, &key));
    const LONG stored = RegSetValueExW(key, L"InstallLocation", 0, row.type,
                                      reinterpret_cast<const BYTE*>(row.text.c_str()), bytes);
    RegCloseKey(key);
    ASSERT_EQ(ERROR_SUCCESS, stored);
}

std::wstring PathBoxText(HWND custom) {
    wchar_t text[2048] = {};
    SendMessageW(GetDlgItem(custom, kPathBox), WM_GETTEXT, 2048, reinterpret_cast<LPARAM>(text));
    return text;
}

class InstallLocationPrefill : public ::testing::TestWithParam<LocationRow> {
protected:
    void TearDown() override { DeleteRegistryTree(HKEY_LOCAL_MACHINE, kUninstallKey); }

    static HWND WaitForOpaque(const std::function<HWND()>& probe) {
        const HWND window = WaitForWindow(probe, 30000);
        if (window) {
            EXPECT_TRUE(WaitUntilOpaque(window, 10000));
        }
        return window;
    }
    // The custom-install window: the setup's other visible 550x400 window.
    static HWND OtherWindowOfSize(DWORD processId, HWND welcome, int width, int height) {
        for (HWND window : WindowsOfSize(processId, width, height))
            if (window != welcome && !GetPropW(window, kWelcomeProperty) && !GetPropW(window, kMessageProperty))
                return window;
        return nullptr;
    }
};

TEST_P(InstallLocationPrefill, PathBoxShowsTheValueOrTheDefault) {
    const LocationRow& row = GetParam();
    StoreEntry(row);
    const std::wstring expected = row.accepted ? row.text : DefaultDirectory();

    RunningSetup setup({}, {});
    ASSERT_TRUE(setup.Started());
    const DWORD id = setup.ProcessId();
    const HWND welcome = WaitForOpaque([&] { return FindMarkedWindowOf(id, kWelcomeProperty); });
    ASSERT_NE(nullptr, welcome);
    PostClick(welcome, kChangePath);
    const HWND custom = WaitForOpaque([&] { return OtherWindowOfSize(id, welcome, 550, 400); });
    ASSERT_NE(nullptr, custom);
    EXPECT_EQ(expected, PathBoxText(custom));

    // Cancelled through the confirmation dialog: the wizard was whole all along and ends with 0.
    PostMessageW(custom, WM_CLOSE, 0, 0);
    const HWND quit = WaitForWindow([&] { return OtherWindowOfSize(id, welcome, 300, 150); }, 30000);
    ASSERT_NE(nullptr, quit);
    PostClick(quit, 2);
    DWORD exitCode = 99;
    ASSERT_TRUE(setup.WaitForExit(30000, exitCode));
    EXPECT_EQ(0u, exitCode);
}

const LocationRow kRows[] = {
    {"NoEntry", Entry::kNone, REG_NONE, L"", false},
    {"EntryWithoutTheValue", Entry::kWithoutValue, REG_NONE, L"", false},
    {"EarlierDirectory", Entry::kWithValue, REG_SZ, L"C:\\vt-loc\\earlier install", true},
    // Bytes that would read as "C:" and as a whole path: neither type is text.
    {"Dword", Entry::kWithValue, REG_DWORD, L"C:", false},
    {"Binary", Entry::kWithValue, REG_BINARY, L"C:\\vt-loc\\binary", false},
    // Unexpanded, it would name a folder below the current directory.
    {"ExpandableText", Entry::kWithValue, REG_EXPAND_SZ, L"%ProgramFiles%\\vt-loc", false},
    {"Characters259", Entry::kWithValue, REG_SZ, PathOfLength(259), true},
    {"Characters260", Entry::kWithValue, REG_SZ, PathOfLength(260), false},
    {"Characters1000", Entry::kWithValue, REG_SZ, PathOfLength(1000), false},
    // Two bytes each in code page 936: 128 of them after "C:\" are 259 bytes, 200 are 403.
    {"Chinese128", Entry::kWithValue, REG_SZ, L"C:\\" + std::wstring(128, L'\u6e38'), true},
    {"Chinese200", Entry::kWithValue, REG_SZ, L"C:\\" + std::wstring(200, L'\u6e38'), false},
};

// A default directory that fits its buffer but leaves no room below it for the deepest payload
// file: the wizard offers the fixed fallback, as the silent modes refuse that default.
TEST(DefaultDirectory, TooDeepForThePayloadGivesTheFallback) {
    DeleteRegistryTree(HKEY_LOCAL_MACHINE, kUninstallKey);
    // 210 bytes, and 221 with the product folder: the job form and the deepest path pass 259.
    // Wine sets a 64-bit process's PROGRAMFILES from ProgramW6432 when that is present.
    const std::wstring programFiles = L"C:\\" + std::wstring(207, L'p');
    RunningSetup setup({}, {{L"ProgramFiles", programFiles}, {L"ProgramW6432", programFiles}});
    ASSERT_TRUE(setup.Started());
    const DWORD id = setup.ProcessId();
    const HWND welcome = WaitForWindow([&] { return FindMarkedWindowOf(id, kWelcomeProperty); }, 30000);
    ASSERT_NE(nullptr, welcome);
    ASSERT_TRUE(WaitUntilOpaque(welcome, 10000));
    PostClick(welcome, kChangePath);
    const HWND custom = WaitForWindow(
        [&] {
            for (HWND window : WindowsOfSize(id, 550, 400))
                if (window != welcome && !GetPropW(window, kWelcomeProperty)) return window;
            return HWND(nullptr);
        },
        30000);
    ASSERT_NE(nullptr, custom);
    EXPECT_TRUE(WaitUntilOpaque(custom, 10000));
    EXPECT_EQ(L"C:\\program files\\vemtar", PathBoxText(custom));
    PostMessageW(custom, WM_CLOSE, 0, 0);
    const HWND quit = WaitForWindow(
        [&] {
            for (HWND window : WindowsOfSize(id, 300, 150))
                if (!GetPropW(window, kMessageProperty)) return window;
            return HWND(nullptr);
        },
        30000);
    ASSERT_NE(nullptr, quit);
    PostClick(quit, 2);
    DWORD exitCode = 99;
    ASSERT_TRUE(setup.WaitForExit(30000, exitCode));
    EXPECT_EQ(0u, exitCode);
}

INSTANTIATE_TEST_SUITE_P(Rows, InstallLocationPrefill, ::testing::ValuesIn(kRows),
                         [](const ::testing::TestParamInfo<LocationRow>& info) { return info.param.name; });

}  // namespace
}  // namespace e2e
