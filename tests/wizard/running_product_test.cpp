// Finding the running product and an earlier installation's location.
#include <gtest/gtest.h>
#include <windows.h>

#include <cstring>
#include <string>

#include "engine/install_settings.h"
#include "engine/running_product.h"

namespace {

HWND MakeWindow(HWND parent = nullptr) {
    return CreateWindowExW(0, L"STATIC", L"", parent ? WS_CHILD : WS_POPUP, 0, 0, 10, 10, parent, nullptr, nullptr,
                           nullptr);
}

TEST(RunningProduct, OnlyAWindowMarkedWithItsOwnHandleCounts) {
    const wchar_t kTestProperty[] = L"{0D4F4D39-7A36-4C07-9A3B-TEST-MARK}";
    const wchar_t kTestChildProperty[] = L"{0D4F4D39-7A36-4C07-9A3B-TEST-CHILD}";
    HWND wrong = MakeWindow();
    HWND marked = MakeWindow();
    HWND child = MakeWindow(marked);
    HWND grandchild = MakeWindow(child);
    ASSERT_TRUE(wrong && marked && child && grandchild);

    EXPECT_EQ(nullptr, FindMarkedWindow(kTestProperty));
    SetPropW(wrong, kTestProperty, marked);  // another window's handle: not a mark
    EXPECT_EQ(nullptr, FindMarkedWindow(kTestProperty));
    SetPropW(marked, kTestProperty, marked);
    EXPECT_EQ(marked, FindMarkedWindow(kTestProperty));

    EXPECT_EQ(nullptr, FindMarkedChild(kTestProperty, kTestChildProperty));
    SetPropW(grandchild, kTestChildProperty, grandchild);  // any descendant
    EXPECT_EQ(grandchild, FindMarkedChildWindow(marked, kTestChildProperty));
    EXPECT_EQ(grandchild, FindMarkedChild(kTestProperty, kTestChildProperty));

    for (HWND window : {grandchild, child}) RemovePropW(window, kTestChildProperty);
    RemovePropW(wrong, kTestProperty);
    RemovePropW(marked, kTestProperty);
    DestroyWindow(wrong);
    DestroyWindow(marked);
}

// Only the process behind the window, and only under the product's name: this test program's own
// window under another name is never ended (the test would not return otherwise).
TEST(RunningProduct, OnlyTheWindowsProcessUnderTheProductsNameIsEnded) {
    HWND window = MakeWindow();
    ASSERT_NE(nullptr, window);
    EXPECT_FALSE(TerminateWindowProcessNamed(window, L"vemtar.exe"));
    EXPECT_FALSE(TerminateWindowProcessNamed(nullptr, L"wizard_tests.exe"));
    DestroyWindow(window);
    EXPECT_FALSE(TerminateWindowProcessNamed(window, L"wizard_tests.exe"));  // gone: no process behind it
}

std::string LocationFrom(const std::wstring& value, bool terminated, bool& accepted) {
    std::wstring data = value;
    const DWORD bytes = DWORD((data.size() + (terminated ? 1 : 0)) * sizeof(wchar_t));
    char out[kInstallDirSize];
    std::memset(out, 'x', sizeof out);
    accepted = InstallLocationFromValue(reinterpret_cast<const BYTE*>(data.c_str()), bytes, out, sizeof out);
    return accepted ? std::string(out) : std::string();
}

TEST(InstallLocation, FromTheUninstallEntrysValue) {
    bool accepted = false;
    EXPECT_EQ("D:\\Games\\vemtar", LocationFrom(L"D:\\Games\\vemtar", true, accepted));
    EXPECT_TRUE(accepted);
    // Without a terminator the value is taken as it is, never read beyond.
    EXPECT_EQ("D:\\Games\\vemtar", LocationFrom(L"D:\\Games\\vemtar", false, accepted));
    EXPECT_TRUE(accepted);
    EXPECT_EQ(std::string(200, 'a'), LocationFrom(std::wstring(200, L'a'), true, accepted));
    EXPECT_TRUE(accepted);
    EXPECT_EQ(std::string(259, 'a'), LocationFrom(std::wstring(259, L'a'), false, accepted));
    EXPECT_TRUE(accepted);
    // 200 Chinese characters are 400 bytes in code page 936; 260 characters do not fit either.
    LocationFrom(std::wstring(200, L'\u6e38'), true, accepted);
    EXPECT_FALSE(accepted);
    LocationFrom(std::wstring(260, L'a'), false, accepted);
    EXPECT_FALSE(accepted);
}

// The entry is read in the 32-bit registry view, where the installer writes it.
class Prefill : public ::testing::Test {
protected:
    const std::wstring key_ =
        L"SOFTWARE\\Microsoft\\Windows\\CurrentVersion\\Uninstall\\Vemtar_zi2\u4e13\u7248";
    void SetUp() override {
        RegDeleteKeyExW(HKEY_LOCAL_MACHINE, key_.c_str(), KEY_WOW64_32KEY, 0);  // it holds values only
        std::strcpy(gInstallSettings.installDir, "C:\\before");
    }
    void TearDown() override {
        RegDeleteKeyExW(HKEY_LOCAL_MACHINE, key_.c_str(), KEY_WOW64_32KEY, 0);  // it holds values only
    }
    void SetValue(DWORD type, const void* data, DWORD bytes) {
        HKEY key = nullptr;
        ASSERT_EQ(ERROR_SUCCESS, RegCreateKeyExW(HKEY_LOCAL_MACHINE, key_.c_str(), 0, nullptr, 0,
                                                 KEY_SET_VALUE | KEY_WOW64_32KEY, nullptr, &key, nullptr));
        RegSetValueExW(key, L"InstallLocation", 0, type, static_cast<const BYTE*>(data), bytes);
        RegCloseKey(key);
    }
};

TEST_F(Prefill, ReplacesTheDirectoryOnlyWithAFittingText) {
    EXPECT_FALSE(PrefillInstallLocation());  // no entry
    EXPECT_STREQ("C:\\before", gInstallSettings.installDir);

    const DWORD number = 42;
    SetValue(REG_DWORD, &number, sizeof number);
    EXPECT_FALSE(PrefillInstallLocation());
    EXPECT_STREQ("C:\\before", gInstallSettings.installDir);

    const std::wstring chinese = std::wstring(L"D:\\") + std::wstring(200, L'\u6e38');
    SetValue(REG_SZ, chinese.c_str(), DWORD((chinese.size() + 1) * 2));
    EXPECT_FALSE(PrefillInstallLocation());
    EXPECT_STREQ("C:\\before", gInstallSettings.installDir);

    const std::wstring tooLong(300, L'a');
    SetValue(REG_SZ, tooLong.c_str(), DWORD((tooLong.size() + 1) * 2));
    EXPECT_FALSE(PrefillInstallLocation());
    EXPECT_STREQ("C:\\before", gInstallSettings.installDir);

    const std::wstring games = L"D:\\Games\\vemtar";
    SetValue(REG_SZ, games.c_str(), DWORD((games.size() + 1) * 2));
    EXPECT_TRUE(PrefillInstallLocation());
    EXPECT_STREQ("D:\\Games\\vemtar", gInstallSettings.installDir);
    // The rest of the buffer is cleared.
    for (size_t i = games.size(); i < kInstallDirSize; ++i) EXPECT_EQ('\0', gInstallSettings.installDir[i]) << i;
}

}  // namespace
