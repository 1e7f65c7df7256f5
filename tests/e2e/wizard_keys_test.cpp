// The wizard's keys as a keyboard user presses them: real key presses through the display
// (xdotool), one table of window x key x focused control -> what happens. Nothing is installed
// where nothing was asked.
#include <gtest/gtest.h>
#include <oleacc.h>

#include <functional>

#include "../support/install_effects.h"
#include "../support/real_input.h"
#include "../support/setup_runner.h"
#include "../support/wizard_driver.h"

namespace e2e {
namespace {

const fs::path kRoot = L"C:\\vt-keys";
const std::wstring kUninstallKey =
    L"SOFTWARE\\Microsoft\\Windows\\CurrentVersion\\Uninstall\\Vemtar_zi2\u4e13\u7248";
// The custom-install window's path message ("安装路径不存在\n请重新设置安装路径").
const wchar_t kPathMissingAgainText[] = L"\u5b89\u88c5\u8def\u5f84\u4e0d\u5b58\u5728\n"
                                        L"\u8bf7\u91cd\u65b0\u8bbe\u7f6e\u5b89\u88c5\u8def\u5f84";

// The controls, by id.
constexpr int kChangePath = 2003;  // welcome window
constexpr int kMinimise = 2001, kClose = 2002, kPathBox = 2006, kBrowse = 2007, kNext = 2008, kAutoRun = 2009,
              kShortcuts = 2010, kBack = 2011;

enum class Window { kWelcome, kCustom };
enum class Outcome {
    kToggles,         // the focused box changes its checked state
    kCancelQuestion,  // the cancel confirmation opens; it ignores Enter and Escape
    kMinimises,
    kBrowser,         // the folder browser opens
    kEnterCheck,      // the Enter check runs: its own message for an illegal path
    kBack,            // the welcome window comes back
    kCustomOpens,     // the custom-install window opens
    kInstalls,        // the install runs to its end
};

struct KeyRow {
    const char* name;
    Window window;
    const char* key;
    int focused;
    Outcome outcome;
};

// In this order, in one wizard: each row leaves the wizard where the next one starts.
const KeyRow kKeyRows[] = {
    {"Enter on the shortcut box toggles it", Window::kCustom, "Return", kShortcuts, Outcome::kToggles},
    {"Space on the shortcut box toggles it back", Window::kCustom, "space", kShortcuts, Outcome::kToggles},
    {"Enter on the run-at-start box toggles it", Window::kCustom, "Return", kAutoRun, Outcome::kToggles},
    {"Enter on close asks to cancel", Window::kCustom, "Return", kClose, Outcome::kCancelQuestion},
    {"Enter on the browse button opens the browser", Window::kCustom, "Return", kBrowse, Outcome::kBrowser},
    {"Enter on minimise minimises", Window::kCustom, "Return", kMinimise, Outcome::kMinimises},
    {"Enter in the path box runs the Enter check", Window::kCustom, "Return", kPathBox, Outcome::kEnterCheck},
    {"Enter on back goes back", Window::kCustom, "Return", kBack, Outcome::kBack},
    {"Enter on the change-path link opens the window", Window::kWelcome, "Return", kChangePath,
     Outcome::kCustomOpens},
    {"Enter on next installs", Window::kCustom, "Return", kNext, Outcome::kInstalls},
};

int FocusedId(HWND window) {
    GUITHREADINFO info = {};
    info.cbSize = sizeof info;
    if (!GetGUIThreadInfo(GetWindowThreadProcessId(window, nullptr), &info) || !info.hwndFocus) return 0;
    return GetDlgCtrlID(info.hwndFocus);
}

bool WaitFor(const std::function<bool()>& done, DWORD timeoutMs = 10000) {
    for (DWORD waited = 0; waited <= timeoutMs; waited += 25) {
        if (done()) return true;
        Sleep(25);
    }
    return false;
}

// What a screen reader hears of a control's state.
long AccessibleState(HWND control) {
    IAccessible* accessible = nullptr;
    if (FAILED(AccessibleObjectFromWindow(control, DWORD(OBJID_CLIENT), __uuidof(IAccessible),
                                          reinterpret_cast<void**>(&accessible))))
        return -1;
    VARIANT self = {};
    self.vt = VT_I4;
    self.lVal = CHILDID_SELF;
    VARIANT state = {};
    const HRESULT hr = accessible->get_accState(self, &state);
    accessible->Release();
    return SUCCEEDED(hr) && state.vt == VT_I4 ? state.lVal : -1;
}

bool Checked(HWND box) { return (AccessibleState(box) & STATE_SYSTEM_CHECKED) != 0; }

class WizardKeys : public ::testing::Test {
protected:
    void SetUp() override {
        SKIP_UNLESS_SETUP_RUNS();
        if (!RealInputAvailable()) GTEST_SKIP() << "xdotool is missing (tools/install-deps.sh installs it)";
        CoInitialize(nullptr);
        RemoveTree(kRoot);
        fs::create_directories(kRoot);
        SetRegistryString(HKEY_LOCAL_MACHINE, kUninstallKey, L"InstallLocation", dir_.wstring());
    }
    void TearDown() override {
        DeleteRegistryTree(HKEY_LOCAL_MACHINE, kUninstallKey);
        CoUninitialize();
    }

    // The display hands key presses to the window under the pointer: it rests on the window's
    // ground, in the middle of its top edge, where no control lies.
    void Focus(HWND window) {
        RECT rect = {};
        GetWindowRect(window, &rect);
        ASSERT_TRUE(MoveRealPointer(POINT{(rect.left + rect.right) / 2, rect.top + 8}));
        SetForegroundWindow(window);
    }

    // Tab until `id` has the focus.
    void TabTo(HWND window, int id) {
        for (int i = 0; i < 12 && FocusedId(window) != id; ++i) {
            ASSERT_TRUE(PressRealKey("Tab"));
            WaitFor([&] { return FocusedId(window) == id; }, 500);
        }
        ASSERT_EQ(id, FocusedId(window)) << "Tab did not reach control " << id;
    }

    HWND WaitForCustom(const RunningSetup& setup, HWND welcome) {
        return WaitForCustomWindow(setup.ProcessId(), welcome);
    }

    HWND QuitDialogOf(const RunningSetup& setup) {
        for (HWND window : WindowsOfSize(setup.ProcessId(), 300, 150))
            if (!GetPropW(window, kMessageProperty)) return window;
        return nullptr;
    }

    // A small dialog ignores Enter and Escape; Space on its focused first button answers it.
    void ExpectDialogIgnoresEnterAndEscape(HWND dialog) {
        Focus(dialog);
        ASSERT_TRUE(WaitFor([&] { return FocusedId(dialog) == 1; }));
        ASSERT_TRUE(PressRealKey("Return Escape"));
        Sleep(300);
        EXPECT_TRUE(IsWindowVisible(dialog)) << "Enter or Escape closed the dialog";
        ASSERT_TRUE(PressRealKey("space"));
        EXPECT_TRUE(WaitFor([&] { return !IsWindow(dialog); }));
    }

    const fs::path dir_ = kRoot / L"install";
};

TEST_F(WizardKeys, EachKeyDoesWhatTheFocusedControlSays) {
    RunningSetup setup({}, {});
    const HWND welcome = WaitForWindow([&] { return FindMarkedWindowOf(setup.ProcessId(), kWelcomeProperty); }, 30000);
    ASSERT_NE(nullptr, welcome);
    ASSERT_TRUE(WaitUntilOpaque(welcome, 10000));
    Focus(welcome);
    TabTo(welcome, kChangePath);
    ASSERT_TRUE(PressRealKey("space"));
    HWND custom = WaitForCustom(setup, welcome);
    ASSERT_NE(nullptr, custom);

    for (const KeyRow& row : kKeyRows) {
        SCOPED_TRACE(row.name);
        const HWND window = row.window == Window::kWelcome ? welcome : custom;
        Focus(window);
        TabTo(window, row.focused);
        const HWND control = GetDlgItem(window, row.focused);
        const bool checkedBefore = Checked(control);
        if (row.outcome == Outcome::kEnterCheck)
            SendMessageW(control, WM_SETTEXT, 0, reinterpret_cast<LPARAM>((kRoot / L"a|b").c_str()));
        ASSERT_TRUE(PressRealKey(row.key));

        switch (row.outcome) {
            case Outcome::kToggles:
                EXPECT_TRUE(WaitFor([&] { return Checked(control) != checkedBefore; })) << "not toggled";
                break;
            case Outcome::kCancelQuestion: {
                const HWND quit = WaitForWindow([&] { return QuitDialogOf(setup); }, 10000);
                ASSERT_NE(nullptr, quit);
                ExpectDialogIgnoresEnterAndEscape(quit);  // Space on "继续安装": the wizard stays
                EXPECT_TRUE(IsWindowVisible(custom));
                break;
            }
            case Outcome::kBrowser: {
                const HWND browser = WaitForWindow([&] { return FindOwnedWindow(custom); }, 10000);
                ASSERT_NE(nullptr, browser);
                PostMessageW(browser, WM_COMMAND, IDCANCEL, 0);
                EXPECT_TRUE(WaitFor([&] { return !IsWindow(browser); }));
                break;
            }
            case Outcome::kMinimises:
                EXPECT_TRUE(WaitFor([&] { return IsIconic(custom) != FALSE; }));
                ShowWindow(custom, SW_RESTORE);
                EXPECT_TRUE(WaitFor([&] { return !IsIconic(custom); }));
                break;
            case Outcome::kEnterCheck: {
                const HWND message =
                    WaitForWindow([&] { return FindMarkedWindowOf(setup.ProcessId(), kMessageProperty); }, 10000);
                ASSERT_NE(nullptr, message);
                // The Enter check asks whether the folders can be made before it looks at the
                // characters, and a folder with a '|' cannot be: its path message, where the
                // install button's check would have named the characters.
                EXPECT_EQ(kPathMissingAgainText, MessageText(message));
                ExpectDialogIgnoresEnterAndEscape(message);
                SendMessageW(control, WM_SETTEXT, 0, reinterpret_cast<LPARAM>(dir_.c_str()));
                break;
            }
            case Outcome::kBack:
                EXPECT_TRUE(WaitFor([&] { return !IsWindow(custom); }));
                EXPECT_TRUE(WaitFor([&] { return IsWindowVisible(welcome) != FALSE; }));
                EXPECT_TRUE(WaitUntilOpaque(welcome, 10000));
                break;
            case Outcome::kCustomOpens:
                custom = WaitForCustom(setup, welcome);
                ASSERT_NE(nullptr, custom);
                break;
            case Outcome::kInstalls: {
                DWORD exitCode = 99;
                ASSERT_TRUE(setup.WaitForExit(120000, exitCode));
                EXPECT_EQ(0u, exitCode);
                EXPECT_EQ(149u, FilesUnder(dir_).size());
                break;
            }
        }
        if (row.outcome != Outcome::kInstalls) {
            EXPECT_FALSE(fs::exists(dir_)) << "installed where nothing was asked";
        }
        if (HasFatalFailure()) return;
    }
}

}  // namespace
}  // namespace e2e
