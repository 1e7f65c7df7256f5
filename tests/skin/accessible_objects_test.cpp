// What a screen reader reads of the painted parts of the wizard, asked in this process (Wine 8
// gives no text of an accessible object to another process): the progress bar's value and status
// line, the painted install folder, the path box named by its painted label, the pictures passed
// over.
#include <gtest/gtest.h>
#include <oleacc.h>

#include <string>

#include "base/handles.h"
#include "skin/AccessibleWindow.h"
#include "skin/CAlphaImage.h"
#include "skin/CPaintedText.h"
#include "skin/CPercentStatic.h"
#include "skin/SkinIds.h"
#include "test_support.h"

using skintest::HostWindow;

namespace {

struct Read {
    bool found = false;
    std::wstring name, value, description;
    long role = 0, state = 0;
};

std::wstring TextOf(IAccessible* object, HRESULT (STDMETHODCALLTYPE IAccessible::*get)(VARIANT, BSTR*)) {
    VARIANT self = {};
    self.vt = VT_I4;
    self.lVal = CHILDID_SELF;
    BSTR text = nullptr;
    if ((object->*get)(self, &text) != S_OK || !text) return L"(none)";
    std::wstring taken(text);
    SysFreeString(text);
    return taken;
}

long NumberOf(IAccessible* object, HRESULT (STDMETHODCALLTYPE IAccessible::*get)(VARIANT, VARIANT*)) {
    VARIANT self = {};
    self.vt = VT_I4;
    self.lVal = CHILDID_SELF;
    VARIANT value = {};
    if ((object->*get)(self, &value) != S_OK || value.vt != VT_I4) return -1;
    return value.lVal;
}

Read ReadOf(HWND window) {
    Read read;
    ComPtr<IAccessible> object;
    AccessibleObjectFromWindow(window, static_cast<DWORD>(OBJID_CLIENT), __uuidof(IAccessible),
                               reinterpret_cast<void**>(object.Receive()));
    if (!object) return read;
    read.found = true;
    read.name = TextOf(object.Get(), &IAccessible::get_accName);
    read.value = TextOf(object.Get(), &IAccessible::get_accValue);
    read.description = TextOf(object.Get(), &IAccessible::get_accDescription);
    read.role = NumberOf(object.Get(), &IAccessible::get_accRole);
    read.state = NumberOf(object.Get(), &IAccessible::get_accState);
    return read;
}

class AccessibleObjects : public ::testing::Test {
protected:
    void SetUp() override { com_ = CoInitialize(nullptr); }
    void TearDown() override {
        if (SUCCEEDED(com_)) CoUninitialize();
    }
    HRESULT com_ = E_FAIL;
};

TEST_F(AccessibleObjects, TheProgressBarReadsItsValueAndTheStatusLine) {
    HostWindow host;
    skin::CPercentStatic percent;
    percent.Create(host.Hwnd(), RECT{25, 270, 82, 310}, L"percentStatic", WS_CHILD | WS_VISIBLE, 0, 0);
    for (const int value : {0, 7, 42, 100}) {
        percent.SetPercent(value);
        const Read read = ReadOf(percent.Hwnd());
        ASSERT_TRUE(read.found);
        EXPECT_EQ(std::to_wstring(value) + L"%", read.value);
        EXPECT_EQ(L"正在为您安装Vemtar", read.description);
        EXPECT_EQ(ROLE_SYSTEM_PROGRESSBAR, read.role);
        EXPECT_TRUE(read.state & STATE_SYSTEM_READONLY);
    }
    wchar_t windowName[32] = {};
    GetWindowTextW(percent.Hwnd(), windowName, 32);
    EXPECT_STREQ(L"percentStatic", windowName);  // what other programs find it by
}

TEST_F(AccessibleObjects, ThePaintedFolderIsReadInFullAndLetsTheMouseThrough) {
    HostWindow host;
    skin::CPaintedText text;
    text.Create(host.Hwnd(), RECT{0, 0, 1, 1}, L"installPath", WS_CHILD | WS_VISIBLE, WS_EX_TRANSPARENT, 2012,
                nullptr);
    const wchar_t kFull[] = L"D:\\games\\tools\\vemtar_a_very_long_last_folder_name";
    text.Place(RECT{100, 284, 400, 300}, kFull);
    const Read read = ReadOf(text.Hwnd());
    EXPECT_EQ(kFull, read.name);
    EXPECT_EQ(ROLE_SYSTEM_STATICTEXT, read.role);
    RECT placed = skin::RectInParent(text.Hwnd());
    EXPECT_EQ(100, placed.left);
    EXPECT_EQ(400, placed.right);
    EXPECT_EQ(LRESULT(HTTRANSPARENT), SendMessageW(text.Hwnd(), WM_NCHITTEST, 0, MAKELPARAM(200, 290)));
    text.Place(RECT{100, 284, 400, 300}, L"C:\\vemtar");
    EXPECT_EQ(L"C:\\vemtar", ReadOf(text.Hwnd()).name);
}

TEST_F(AccessibleObjects, AnEditBoxIsNamedByItsPaintedLabel) {
    HostWindow host;
    const HWND edit = CreateWindowExW(0, L"EDIT", L"pathEdit", WS_CHILD | WS_VISIBLE | ES_AUTOHSCROLL, 118, 152, 294,
                                      23, host.Hwnd(), reinterpret_cast<HMENU>(2006), GetModuleHandleW(nullptr), nullptr);
    ASSERT_NE(nullptr, edit);
    SetWindowTextW(edit, L"C:\\vemtar");
    skin::NameSystemControl(edit, L"安装到");
    skin::NameSystemControl(edit, L"twice");  // named once
    const Read read = ReadOf(edit);
    EXPECT_EQ(L"安装到", read.name);
    EXPECT_EQ(ROLE_SYSTEM_TEXT, read.role);
    EXPECT_EQ(L"C:\\vemtar", read.value);
    // The box still works as a box.
    SendMessageW(edit, WM_SETTEXT, 0, reinterpret_cast<LPARAM>(L"D:\\games"));
    wchar_t typed[32] = {};
    GetWindowTextW(edit, typed, 32);
    EXPECT_STREQ(L"D:\\games", typed);
    DestroyWindow(edit);
}

TEST_F(AccessibleObjects, PicturesArePassedOver) {
    HostWindow host;
    skin::CAlphaImage logo;
    logo.Create(host.Hwnd(), RECT{13, 13, 233, 48}, L"LOGO", WS_CHILD | WS_VISIBLE, 0, skin::kIdImage,
                skin::kPictureLogo);
    const Read read = ReadOf(logo.Hwnd());
    EXPECT_EQ(L"", read.name);
    EXPECT_EQ(ROLE_SYSTEM_GRAPHIC, read.role);
    EXPECT_TRUE(read.state & STATE_SYSTEM_INVISIBLE);
}

}  // namespace
