// The progress observer list: registration, order, and what each observer is posted.
#include <gtest/gtest.h>
#include <windows.h>

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <cwchar>
#include <string>
#include <vector>

#include "wizard/progress_observers.h"
#include "wizard/wizard_messages.h"

namespace {

HWND MakeObserver() {
    return CreateWindowExW(0, L"STATIC", L"observer", 0, 0, 0, 0, 0, HWND_MESSAGE, nullptr, nullptr, nullptr);
}

// The progress values posted to one window so far, taken from the queue.
std::vector<int> Received(HWND observer) {
    std::vector<int> values;
    MSG message;
    while (PeekMessageW(&message, observer, kMsgProgressNotify, kMsgProgressNotify, PM_REMOVE)) {
        EXPECT_EQ(0, message.lParam);
        values.push_back(int(INT_PTR(message.wParam)));
    }
    return values;
}

struct FilterCall {
    HWND window;
    UINT message;
    DWORD action;
};
std::vector<FilterCall> gFilterCalls;

BOOL WINAPI RecordFilterCall(HWND window, UINT message, DWORD action, PCHANGEFILTERSTRUCT) {
    gFilterCalls.push_back({window, message, action});
    return TRUE;
}

// Exactly the two registration messages are let through from lower integrity; the system's
// function is found at run time.
TEST(ProgressObservers, OnlyTheRegistrationMessagesAreAllowedThroughTheFilter) {
    HWND welcome = MakeObserver();
    ASSERT_NE(nullptr, welcome);
    gFilterCalls.clear();
    AllowObserverMessages(welcome, RecordFilterCall);
    ASSERT_EQ(2u, gFilterCalls.size());
    for (size_t i = 0; i < 2; ++i) {
        EXPECT_EQ(welcome, gFilterCalls[i].window);
        EXPECT_EQ(DWORD(MSGFLT_ALLOW), gFilterCalls[i].action);
    }
    EXPECT_EQ(kMsgObserverRegister, gFilterCalls[0].message);
    EXPECT_EQ(kMsgObserverUnregister, gFilterCalls[1].message);
    AllowObserverMessages(welcome, nullptr);  // a system without the function: nothing to do
    EXPECT_EQ(2u, gFilterCalls.size());
    EXPECT_NE(nullptr, GetProcAddress(GetModuleHandleW(L"user32.dll"), "ChangeWindowMessageFilterEx"));
    AllowObserverMessages(welcome);
    DestroyWindow(welcome);
}

TEST(ProgressObservers, EachRegisteredWindowIsToldOncePerValue) {
    HWND first = MakeObserver();
    HWND second = MakeObserver();
    ASSERT_TRUE(first && second);
    NotifyProgressObservers(1);  // nobody listening yet: nothing to receive, nothing fails
    EXPECT_TRUE(Received(first).empty());

    RegisterProgressObserver(first);
    RegisterProgressObserver(first);
    RegisterProgressObserver(second);
    NotifyProgressObservers(0);
    NotifyProgressObservers(42);
    NotifyProgressObservers(-100);
    EXPECT_EQ((std::vector<int>{0, 42, -100}), Received(first));
    EXPECT_EQ((std::vector<int>{0, 42, -100}), Received(second));

    UnregisterProgressObserver(first);
    NotifyProgressObservers(7);
    EXPECT_TRUE(Received(first).empty());
    EXPECT_EQ(std::vector<int>{7}, Received(second));

    // A window that is gone stays listed; posting to it fails quietly and the rest still hear.
    HWND third = MakeObserver();
    RegisterProgressObserver(third);
    DestroyWindow(third);
    NotifyProgressObservers(8);
    EXPECT_EQ(std::vector<int>{8}, Received(second));

    UnregisterProgressObserver(second);
    UnregisterProgressObserver(third);
    DestroyWindow(first);
    DestroyWindow(second);
}

// Registered in any order, the windows are posted to in the order of their handle values.
TEST(ProgressObservers, WindowsAreToldInHandleOrder) {
    std::vector<HWND> observers;
    for (int i = 0; i < 12; ++i) observers.push_back(MakeObserver());
    auto byValue = [](HWND a, HWND b) { return reinterpret_cast<uintptr_t>(a) < reinterpret_cast<uintptr_t>(b); };
    std::vector<HWND> ascending = observers;
    std::sort(ascending.begin(), ascending.end(), byValue);
    // Descending first, then the middle one again: each is inserted in front of or between others.
    std::vector<HWND> registration(ascending.rbegin(), ascending.rend());
    registration.push_back(ascending[6]);
    for (HWND observer : registration) RegisterProgressObserver(observer);
    UnregisterProgressObserver(ascending[3]);
    NotifyProgressObservers(5);

    std::vector<HWND> told;
    MSG message;
    while (PeekMessageW(&message, nullptr, kMsgProgressNotify, kMsgProgressNotify, PM_REMOVE))
        told.push_back(message.hwnd);
    std::vector<HWND> expected = ascending;
    expected.erase(expected.begin() + 3);
    EXPECT_EQ(expected, told);

    for (HWND observer : observers) {
        UnregisterProgressObserver(observer);
        DestroyWindow(observer);
    }
}

// The list must outlive the program's static destructors: the finish window ends the process
// with std::exit while the welcome window's thread may still handle a registration. This program,
// started again as a helper, registers a window of the test and ends with std::exit; a handler
// that runs after every static destructor then notifies the list, after another allocation of the
// list's size has had the chance to take its memory.
constexpr wchar_t kHelperVariable[] = L"VEMTAR_OBSERVER_AFTER_EXIT";

HWND HelperObserver() {
    wchar_t value[32] = {};
    const DWORD length = GetEnvironmentVariableW(kHelperVariable, value, 32);
    if (length == 0 || length >= 32) return nullptr;
    return reinterpret_cast<HWND>(static_cast<uintptr_t>(std::wcstoull(value, nullptr, 16)));
}

void AfterStaticDestructors() {
    const HWND observer = HelperObserver();
    if (!observer) return;
    void* reuse = HeapAlloc(GetProcessHeap(), HEAP_ZERO_MEMORY, 8 * sizeof(HWND));
    NotifyProgressObservers(42);
    HeapFree(GetProcessHeap(), 0, reuse);
}

// Registered before any static object is constructed, so it runs after all their destructors.
__attribute__((constructor(101))) void RunAfterStaticDestructors() { std::atexit(&AfterStaticDestructors); }

TEST(ObserverListHelper, DISABLED_RegistersThenEndsTheProcess) {
    const HWND observer = HelperObserver();
    ASSERT_NE(nullptr, observer);
    RegisterProgressObserver(observer);
    std::exit(0);
}

TEST(ProgressObservers, TheListOutlivesStaticDestructors) {
    const HWND observer = MakeObserver();
    ASSERT_NE(nullptr, observer);
    wchar_t program[MAX_PATH] = {};
    ASSERT_GT(GetModuleFileNameW(nullptr, program, MAX_PATH), 0u);
    wchar_t value[32];
    std::swprintf(value, 32, L"%llx", static_cast<unsigned long long>(reinterpret_cast<uintptr_t>(observer)));
    SetEnvironmentVariableW(kHelperVariable, value);
    std::wstring command = L"\"" + std::wstring(program) +
                           L"\" --gtest_also_run_disabled_tests --gtest_filter=ObserverListHelper.*";
    STARTUPINFOW startup = {};
    startup.cb = sizeof startup;
    PROCESS_INFORMATION helper = {};
    const bool started =
        CreateProcessW(program, &command[0], nullptr, nullptr, FALSE, 0, nullptr, nullptr, &startup, &helper) != 0;
    SetEnvironmentVariableW(kHelperVariable, nullptr);
    ASSERT_TRUE(started);
    DWORD exitCode = 99;
    EXPECT_EQ(WAIT_OBJECT_0, WaitForSingleObject(helper.hProcess, 60000));
    GetExitCodeProcess(helper.hProcess, &exitCode);
    CloseHandle(helper.hThread);
    CloseHandle(helper.hProcess);
    EXPECT_EQ(0u, exitCode);
    EXPECT_EQ(std::vector<int>{42}, Received(observer));
    DestroyWindow(observer);
}

}  // namespace
