// The controls without a mouse: real key presses (SendInput) move the focus with Tab and Shift+Tab
// and press with Space and Enter; assistive technology reads each control's name and state.
#include <gtest/gtest.h>
#include <oleacc.h>

#include <string>

#include "base/handles.h"
#include "skin/CCheckButton.h"
#include "skin/CPngButton.h"
#include "skin/CSkinControl.h"
#include "skin/CTextButton.h"
#include "skin/SkinIds.h"
#include "skin/SkinWindow.h"
#include "test_support.h"

using skintest::HostWindow;
using skintest::Pixels;
using skintest::Rgb;

namespace {

// SS_NOTIFY lets a static control receive mouse messages instead of passing them through to its
// parent. WS_TABSTOP is not asked for here, so the Tab tests also show that callers need not pass
// it.
constexpr DWORD kStyle = WS_CHILD | WS_VISIBLE | SS_NOTIFY;
// Must match the colour the host paints, because DifferingPixels takes it as the ground when it
// compares the screen with a control's look.
constexpr Rgb kGroundRgb = {0, 0, 255};

// A host whose Enter presses the focused control, as the welcome window's does.
class KeyboardHost : public HostWindow {
protected:
    bool ProcessWindowMessage(UINT message, WPARAM wParam, LPARAM lParam, LRESULT& result) override {
        // IsDialogMessageW turns Enter into WM_COMMAND with IDOK for the dialog window, so the
        // focused control gets no key of its own and the host has to press it. Only the low word
        // holds the id.
        if (message == WM_COMMAND && LOWORD(wParam) == IDOK) {
            skin::PressFocusedControl(Hwnd());
            result = 0;
            return true;
        }
        return HostWindow::ProcessWindowMessage(message, wParam, lParam, result);
    }
};

// Handles this thread's messages the way a dialog's loop does, until `done` or 5 s.
template <class Done>
bool PumpDialogUntil(HWND dialog, Done done) {
    const DWORD start = GetTickCount();
    for (;;) {
        MSG message;
        // The queue is emptied before `done` is asked, so the condition sees the effect of the
        // messages that were already waiting.
        while (PeekMessageW(&message, nullptr, 0, 0, PM_REMOVE)) {
            // A message that IsDialogMessageW handled is already dispatched; going on would
            // deliver it twice.
            if (IsDialogMessageW(dialog, &message)) continue;
            TranslateMessage(&message);
            DispatchMessageW(&message);
        }
        if (done()) return true;
        // The unsigned subtraction stays right even when the tick count wraps to zero during the
        // wait.
        if (GetTickCount() - start > 5000) return false;
        // Sleeps until input arrives or 20 ms pass, so a condition that changes without a message
        // is still noticed.
        MsgWaitForMultipleObjects(0, nullptr, FALSE, 20, QS_ALLINPUT);
    }
}

void KeyInput(INPUT& input, WORD key, bool up) {
    // Clearing the whole structure leaves the time at 0, which makes the system supply its own
    // time stamp.
    input = INPUT{};
    input.type = INPUT_KEYBOARD;
    input.ki.wVk = key;
    input.ki.dwFlags = up ? KEYEVENTF_KEYUP : 0;
}

// One press and release of `key`, with Shift held around it when asked.
void PressKey(WORD key, bool shift = false) {
    INPUT inputs[4];
    UINT count = 0;
    if (shift) KeyInput(inputs[count++], VK_SHIFT, false);
    KeyInput(inputs[count++], key, false);
    KeyInput(inputs[count++], key, true);
    if (shift) KeyInput(inputs[count++], VK_SHIFT, true);
    // The two or four events go in with one call, so no other input can slip in between them and
    // Shift is surely down around the key. They reach whichever window has the keyboard focus,
    // which is why SetUp brings the host to the foreground.
    SendInput(count, inputs, sizeof(INPUT));
}

// Whether the dots of the focus mark are on screen at the control's top-left corner and along its top edge.
bool MarkShown(HWND host, HWND control) {
    const RECT rect = skin::RectInParent(control);
    const WindowDc dc(host);
    // Reads from the host's DC at the control's place, so this tests what is on screen and not the
    // control's own surface.
    const Pixels edge(dc.Get(), 5, 1, rect.left, rect.top);
    const Rgb mark = {GetRValue(skin::CSkinControl::kFocusMark), GetGValue(skin::CSkinControl::kFocusMark),
                      GetBValue(skin::CSkinControl::kFocusMark)};
    // The dots lie on every other pixel; 0, 2 and 4 must have the mark's colour, and the gaps at 1
    // and 3 are left unchecked.
    return edge.At(0, 0) == mark && edge.At(2, 0) == mark && edge.At(4, 0) == mark;
}

class Keyboard : public ::testing::Test {
protected:
    void SetUp() override {
        // The creation order is the Tab order the tests expect: button, box, link.
        button.Create(host.Hwnd(), RECT{20, 20, 224, 86}, L"PngButton", kStyle, 0, 2000, skin::kPictureQuickInstall);
        box.Create(host.Hwnd(), RECT{20, 120, 140, 137}, L"checkButton", kStyle, 0, 2004, L"已阅读并同意");
        link.Create(host.Hwnd(), RECT{200, 120, 252, 137}, L"protocol", kStyle, 0, 2005);
        SetForegroundWindow(host.Hwnd());
        SetFocus(button.Hwnd());
        // SendInput types into the foreground window, and the switch may not be immediate, so no
        // test begins before the host has it.
        ASSERT_TRUE(PumpDialogUntil(host.Hwnd(), [&] { return GetForegroundWindow() == host.Hwnd(); }));
    }
    // The plain look of each control (no mark) is on screen.
    void ExpectNoMark(HWND control, const skin::Surface& look, const char* what) {
        std::string first;
        EXPECT_EQ(skintest::DifferingPixels(host.Hwnd(), control, look, kGroundRgb, first), 0)
            << what << ": a mark or other pixels left, first at " << first;
    }
    // Declared before the controls, so the host is destroyed after them.
    KeyboardHost host;
    skin::CPngButton button;
    skin::CCheckButton box;
    skin::CTextButton link;
};

TEST_F(Keyboard, TabAndShiftTabMoveAVisibleMarkInOrder) {
    ASSERT_EQ(GetFocus(), button.Hwnd());
    ExpectNoMark(button.Hwnd(), button.Frame(0), "focused before any key");  // a mouse user sees no mark

    struct Step {
        bool shift;
        HWND want;
    };
    // Three steps forward and three back end where they began, and both directions cross the wrap
    // between link and button.
    const Step steps[] = {
        {false, box.Hwnd()}, {false, link.Hwnd()}, {false, button.Hwnd()},  // and round again
        {true, link.Hwnd()}, {true, box.Hwnd()},   {true, button.Hwnd()},
    };
    for (const Step& step : steps) {
        const HWND before = GetFocus();
        PressKey(VK_TAB, step.shift);
        ASSERT_TRUE(PumpDialogUntil(host.Hwnd(), [&] { return GetFocus() == step.want; }))
            << (step.shift ? "Shift+Tab" : "Tab") << " from " << before;
        // The focus may have moved while the repaint is still queued, and the checks below read
        // the screen.
        skintest::PumpMessages();
        EXPECT_TRUE(MarkShown(host.Hwnd(), step.want)) << "no focus mark on " << step.want;
        if (before == button.Hwnd()) ExpectNoMark(button.Hwnd(), button.Frame(0), "the button after the focus left");
        // The box is compared with the frame it has now, since its plain look depends on whether
        // it is checked.
        if (before == box.Hwnd()) ExpectNoMark(box.Hwnd(), box.Frame(box.FrameIndex()), "the box after the focus left");
        if (before == link.Hwnd()) ExpectNoMark(link.Hwnd(), link.Look(), "the link after the focus left");
    }
}

TEST_F(Keyboard, SpaceAndEnterPressTheFocusedControl) {
    const HWND controls[] = {button.Hwnd(), box.Hwnd(), link.Hwnd()};
    const struct {
        int control;  // 0 button, 1 box, 2 link
        WORD key;
        LPARAM wantClick;
    } cases[] = {
        {0, VK_SPACE, 2000},  {0, VK_RETURN, 2000}, {1, VK_SPACE, 2004},
        {1, VK_RETURN, 2004}, {2, VK_SPACE, 2005},  {2, VK_RETURN, 2005},
    };
    for (const auto& c : cases) {
        SetFocus(controls[c.control]);
        skintest::PumpMessages();
        host.clicks.clear();
        // The box must flip when it is pressed itself and keep its state when another control is
        // pressed.
        const int boxBefore = box.FrameIndex();
        PressKey(c.key);
        ASSERT_TRUE(PumpDialogUntil(host.Hwnd(), [&] { return !host.clicks.empty(); }))
            << "key " << c.key << " on control " << c.wantClick << " clicked nothing";
        // The condition is true at once, so this just empties the queue again; a second
        // notification for the same key would then show in the count.
        PumpDialogUntil(host.Hwnd(), [] { return true; });
        ASSERT_EQ(host.clicks.size(), 1u);
        EXPECT_EQ(host.clicks[0].wParam, 0u);
        EXPECT_EQ(host.clicks[0].lParam, c.wantClick);
        // The frame is 0 or 1, so 1 - boxBefore is the other state. Space flips the box and Enter
        // flips it back.
        EXPECT_EQ(box.FrameIndex(), c.wantClick == 2004 ? 1 - boxBefore : boxBefore) << "key " << c.key;
    }
}

// The accessible object of a window's client area, as a screen reader asks for it.
void AccessibleOf(HWND window, ComPtr<IAccessible>& object) {
    // The result is not looked at here: on failure the pointer stays empty, and the callers assert
    // on that.
    AccessibleObjectFromWindow(window, static_cast<DWORD>(OBJID_CLIENT), __uuidof(IAccessible),
                               reinterpret_cast<void**>(object.Receive()));
}

std::wstring NameOf(IAccessible* object) {
    VARIANT self = {};
    // CHILDID_SELF asks about the object itself and not one of its children.
    self.vt = VT_I4;
    self.lVal = CHILDID_SELF;
    BSTR name = nullptr;
    // An object without a name answers S_FALSE, which SUCCEEDED would accept, so the test is for
    // S_OK exactly.
    if (object->get_accName(self, &name) != S_OK || !name) return L"(none)";
    std::wstring text(name);
    // The caller owns the returned string and frees it once the text is copied.
    SysFreeString(name);
    return text;
}

// Role and state getters share one signature, so a member pointer lets one helper read both. It
// returns -1 when the call fails or the value is not an integer; a role may also come as a string.
long VariantOf(IAccessible* object, HRESULT (STDMETHODCALLTYPE IAccessible::*get)(VARIANT, VARIANT*)) {
    VARIANT self = {};
    self.vt = VT_I4;
    self.lVal = CHILDID_SELF;
    VARIANT value = {};
    if ((object->*get)(self, &value) != S_OK || value.vt != VT_I4) return -1;
    return value.lVal;
}

TEST(Accessibility, ControlsAreNamedByTheirVisibleTextAndWindowsByTheirTitle) {
    const HRESULT com = CoInitialize(nullptr);
    {
        // This inner scope destroys the windows and releases the accessible objects before
        // CoUninitialize runs below.
        HostWindow host;
        SetWindowTextW(host.Hwnd(), L"Vemtar安装");
        skin::CPngButton install, custom, close;
        skin::CCheckButton box;
        skin::CTextButton link;
        install.Create(host.Hwnd(), RECT{20, 20, 224, 86}, L"PngButton", kStyle, 0, 2000, skin::kPictureQuickInstall);
        custom.Create(host.Hwnd(), RECT{250, 20, 323, 44}, L"customInstall", kStyle, 0, 2003, skin::kPictureCustomLink);
        close.Create(host.Hwnd(), RECT{510, 13, 540, 33}, L"closeButton", kStyle, 0, 2002, skin::kPictureClose);
        box.Create(host.Hwnd(), RECT{20, 120, 140, 137}, L"checkButton", kStyle, 0, 2004, L"已阅读并同意");
        link.Create(host.Hwnd(), RECT{200, 120, 252, 137}, L"protocol", kStyle, 0, 2005);
        // The two names differ on purpose: GetWindowTextW must still give the internal one while
        // accessibility gives the visible text.
        struct Case {
            HWND window;
            const wchar_t* windowName;  // what other programs find it by, unchanged
            const wchar_t* name;        // what a screen reader announces
            long role;
        };
        const Case cases[] = {
            {install.Hwnd(), L"PngButton", L"一键安装", ROLE_SYSTEM_PUSHBUTTON},
            {custom.Hwnd(), L"customInstall", L"自定义安装", ROLE_SYSTEM_PUSHBUTTON},
            {close.Hwnd(), L"closeButton", L"关闭", ROLE_SYSTEM_PUSHBUTTON},
            {box.Hwnd(), L"checkButton", L"已阅读并同意", ROLE_SYSTEM_CHECKBUTTON},
            {link.Hwnd(), L"protocol", L"许可协议", ROLE_SYSTEM_LINK},
            {host.Hwnd(), L"Vemtar安装", L"Vemtar安装", -2},  // the window: its title, the system's role
        };
        for (const Case& c : cases) {
            wchar_t windowName[64] = {};
            GetWindowTextW(c.window, windowName, 64);
            EXPECT_STREQ(windowName, c.windowName);
            ComPtr<IAccessible> object;
            AccessibleOf(c.window, object);
            ASSERT_TRUE(object) << "no accessible object for " << c.windowName;
            EXPECT_EQ(NameOf(object.Get()), c.name) << c.windowName;
            // -2 marks the host, whose role is not checked. It differs from the -1 that VariantOf
            // returns for a failure.
            if (c.role != -2) {
                EXPECT_EQ(VariantOf(object.Get(), &IAccessible::get_accRole), c.role) << c.windowName;
            }
        }

        // The box's state follows its clicks; focus shows in the state too.
        ComPtr<IAccessible> boxObject;
        AccessibleOf(box.Hwnd(), boxObject);
        ASSERT_TRUE(boxObject);
        // A newly created box starts checked, so the click below has to clear the state.
        EXPECT_TRUE(VariantOf(boxObject.Get(), &IAccessible::get_accState) & STATE_SYSTEM_CHECKED);
        // SendMessageW returns only after the control has handled the message, so the new state
        // can be read at once, through the same accessible object as before.
        SendMessageW(box.Hwnd(), WM_LBUTTONUP, 0, 0);
        EXPECT_FALSE(VariantOf(boxObject.Get(), &IAccessible::get_accState) & STATE_SYSTEM_CHECKED);
        SetForegroundWindow(host.Hwnd());
        SetFocus(box.Hwnd());
        EXPECT_TRUE(VariantOf(boxObject.Get(), &IAccessible::get_accState) & STATE_SYSTEM_FOCUSED);

        // The default action presses the control like a click.
        VARIANT self = {};
        self.vt = VT_I4;
        self.lVal = CHILDID_SELF;
        skintest::PumpMessages();  // the box's click notification
        host.clicks.clear();
        ComPtr<IAccessible> installObject;
        AccessibleOf(install.Hwnd(), installObject);
        ASSERT_TRUE(installObject);
        EXPECT_EQ(installObject->accDoDefaultAction(self), S_OK);
        // Two passes, so that a notification posted while the first one runs is delivered too.
        skintest::PumpMessages();
        skintest::PumpMessages();
        ASSERT_EQ(host.clicks.size(), 1u);
        EXPECT_EQ(host.clicks[0].lParam, 2000);
    }
    // S_FALSE from CoInitialize means COM was already running on this thread and still needs its
    // matching call; a failure must not be balanced.
    if (SUCCEEDED(com)) CoUninitialize();
}

}  // namespace
