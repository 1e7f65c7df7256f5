// The wizard as a screen reader hears it: an MSAA client in this process asks the installer's
// windows for their accessible objects (roles and states) and listens to the events the
// installer raises (SetWinEventHook, out of context). Wine 8 hands no text (BSTR) of an
// accessible object to another process: the names, values and descriptions are read in the
// installer's own process by the skin and wizard tests (tests/skin/accessible_objects_test.cpp,
// tests/wizard/dialogs_test.cpp); here each is asked for and must answer.
#include <gtest/gtest.h>
#include <oleacc.h>

#include <functional>
#include <string>
#include <vector>

#include "../support/install_effects.h"
#include "../support/setup_runner.h"
#include "../support/wizard_driver.h"

namespace e2e {
namespace {

const fs::path kRoot = L"C:\\vt-access";
const std::wstring kUninstallKey =
    L"SOFTWARE\\Microsoft\\Windows\\CurrentVersion\\Uninstall\\Vemtar_zi2\u4e13\u7248";
constexpr int kChangePath = 2003, kConsent = 2004, kPathBox = 2006, kNext = 2008, kClose = 2002;

// What a reader learns of one object (the client object of a window) across processes.
struct Heard {
    bool found = false;
    long role = 0, state = 0;
};

Heard Hear(HWND window) {
    Heard heard;
    IAccessible* object = nullptr;
    if (!window || FAILED(AccessibleObjectFromWindow(window, DWORD(OBJID_CLIENT), __uuidof(IAccessible),
                                                     reinterpret_cast<void**>(&object))))
        return heard;
    VARIANT self = {};
    self.vt = VT_I4;
    self.lVal = CHILDID_SELF;
    VARIANT answer = {};
    if (SUCCEEDED(object->get_accRole(self, &answer)) && answer.vt == VT_I4) heard.role = answer.lVal;
    VariantClear(&answer);
    if (SUCCEEDED(object->get_accState(self, &answer)) && answer.vt == VT_I4) heard.state = answer.lVal;
    VariantClear(&answer);
    object->Release();
    heard.found = true;
    return heard;
}

struct WinEvent {
    DWORD event;
    HWND window;
};
std::vector<WinEvent> g_events;

void CALLBACK OnWinEvent(HWINEVENTHOOK, DWORD event, HWND window, LONG object, LONG, DWORD, DWORD) {
    if (object == OBJID_CLIENT) g_events.push_back(WinEvent{event, window});
}

bool Announced(DWORD event, HWND window) {
    for (const WinEvent& e : g_events)
        if (e.event == event && e.window == window) return true;
    return false;
}

// Out-of-context events arrive through this thread's messages: waits pump them.
bool PumpUntil(const std::function<bool()>& done, DWORD timeoutMs = 10000) {
    for (DWORD waited = 0; waited <= timeoutMs; waited += 20) {
        MSG message;
        while (PeekMessageW(&message, nullptr, 0, 0, PM_REMOVE)) DispatchMessageW(&message);
        if (done()) return true;
        Sleep(20);
    }
    return false;
}

HWND PumpForWindow(const std::function<HWND()>& probe, DWORD timeoutMs = 30000) {
    HWND found = nullptr;
    PumpUntil([&] { return (found = probe()) != nullptr; }, timeoutMs);
    return found;
}

class WizardAccess : public ::testing::Test {
protected:
    void SetUp() override {
        SKIP_UNLESS_SETUP_RUNS();
        CoInitialize(nullptr);
        RemoveTree(kRoot);
        fs::create_directories(kRoot);
        SetRegistryString(HKEY_LOCAL_MACHINE, kUninstallKey, L"InstallLocation", dir_.wstring());
        g_events.clear();
    }
    void TearDown() override {
        if (hook_) UnhookWinEvent(hook_);
        DeleteRegistryTree(HKEY_LOCAL_MACHINE, kUninstallKey);
        CoUninitialize();
    }
    void Listen(DWORD processId) {
        hook_ = SetWinEventHook(EVENT_MIN, EVENT_MAX, nullptr, OnWinEvent, processId, 0, WINEVENT_OUTOFCONTEXT);
        ASSERT_NE(nullptr, hook_);
    }
    const fs::path dir_ = kRoot / L"install";
    HWINEVENTHOOK hook_ = nullptr;
};

TEST_F(WizardAccess, WhatIsPaintedIsReadAndAnnounced) {
    RunningSetup setup({}, {});
    const DWORD pid = setup.ProcessId();
    const HWND welcome = PumpForWindow([&] { return FindMarkedWindowOf(pid, kWelcomeProperty); });
    ASSERT_NE(nullptr, welcome);
    ASSERT_TRUE(WaitUntilOpaque(welcome, 10000));
    Listen(pid);

    // The welcome window: its title unchanged for the programs that look for it; the painted
    // install folder a static text; the pictures passed over.
    EXPECT_TRUE(Hear(welcome).found);
    wchar_t title[64] = {};
    GetWindowTextW(welcome, title, 64);
    EXPECT_STREQ(L"vemtar2010_sc2_1", title);
    const Heard folder = Hear(FindWindowExW(welcome, nullptr, nullptr, L"installPath"));
    EXPECT_EQ(ROLE_SYSTEM_STATICTEXT, folder.role);
    EXPECT_TRUE(folder.state & STATE_SYSTEM_READONLY);
    for (const wchar_t* picture : {L"LOGO", L"NOTICE"}) {
        const Heard heard = Hear(FindWindowExW(welcome, nullptr, nullptr, picture));
        EXPECT_TRUE(heard.found) << picture;
        EXPECT_EQ(ROLE_SYSTEM_GRAPHIC, heard.role);
        EXPECT_TRUE(heard.state & STATE_SYSTEM_INVISIBLE) << picture;
    }

    // A box toggled: its state changes and the reader is told.
    const HWND consent = GetDlgItem(welcome, kConsent);
    PostMessageW(consent, WM_LBUTTONUP, 0, MAKELPARAM(5, 5));
    EXPECT_TRUE(PumpUntil([&] { return !(Hear(consent).state & STATE_SYSTEM_CHECKED); }));
    EXPECT_TRUE(PumpUntil([&] { return Announced(EVENT_OBJECT_STATECHANGE, consent); })) << "no state change event";
    PostMessageW(consent, WM_LBUTTONUP, 0, MAKELPARAM(5, 5));
    EXPECT_TRUE(PumpUntil([&] { return (Hear(consent).state & STATE_SYSTEM_CHECKED) != 0; }));

    // The custom-install window: the path box a text; the focus announced.
    PostClick(welcome, kChangePath);
    const HWND custom = PumpForWindow([&] {
        for (HWND window : WindowsOfSize(pid, 550, 400))
            if (window != welcome) return window;
        return HWND(nullptr);
    });
    ASSERT_NE(nullptr, custom);
    ASSERT_TRUE(WaitUntilOpaque(custom, 10000));
    EXPECT_EQ(ROLE_SYSTEM_TEXT, Hear(GetDlgItem(custom, kPathBox)).role);
    EXPECT_TRUE(PumpUntil([&] { return Announced(EVENT_OBJECT_FOCUS, GetDlgItem(custom, kNext)); }))
        << "no focus event for the install button";

    // The cancel question answers.
    PostClick(custom, kClose);
    const HWND quit = PumpForWindow([&] {
        for (HWND window : WindowsOfSize(pid, 300, 150)) return window;
        return HWND(nullptr);
    });
    ASSERT_NE(nullptr, quit);
    EXPECT_TRUE(Hear(quit).found);
    PostClick(quit, 1);
    ASSERT_TRUE(PumpUntil([&] { return !IsWindow(quit); }));

    // The progress window: its focus on the progress bar; each new value announced.
    PostClick(custom, kNext);
    HWND progress = nullptr, bar = nullptr;
    ASSERT_TRUE(PumpUntil(
        [&] {
            for (HWND window : WindowsOfSize(pid, 550, 400))
                if (window != welcome && window != custom) progress = window;
            bar = progress ? FindWindowExW(progress, nullptr, nullptr, L"percentStatic") : nullptr;
            return bar != nullptr;
        },
        30000));
    EXPECT_EQ(ROLE_SYSTEM_PROGRESSBAR, Hear(bar).role);
    EXPECT_TRUE(PumpUntil([&] { return (Hear(bar).state & STATE_SYSTEM_FOCUSED) != 0; })) << "focus not on the bar";
    // One event per new value, not one per tick: the bar counts up over about nine seconds.
    EXPECT_TRUE(PumpUntil([&] { return Announced(EVENT_OBJECT_VALUECHANGE, bar); })) << "no value change event";

    // The finish notice: an alert, announced.
    HWND finish = nullptr;
    ASSERT_TRUE(PumpUntil(
        [&] {
            const std::vector<HWND> shown = WindowsOfSize(pid, 306, 93);
            finish = shown.empty() ? nullptr : shown.front();
            return finish != nullptr;
        },
        60000));
    EXPECT_EQ(ROLE_SYSTEM_ALERT, Hear(finish).role);
    EXPECT_TRUE(PumpUntil([&] { return Announced(EVENT_SYSTEM_ALERT, finish); })) << "no alert event";

    DWORD exitCode = 99;
    ASSERT_TRUE(setup.WaitForExit(60000, exitCode));
    EXPECT_EQ(0u, exitCode);
    EXPECT_EQ(149u, FilesUnder(dir_).size());
}

}  // namespace
}  // namespace e2e
