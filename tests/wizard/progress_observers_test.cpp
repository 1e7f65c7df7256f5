// The progress observer list: registration, order, and what each observer is posted.
#include <gtest/gtest.h>
#include <windows.h>

#include <algorithm>
#include <cstdint>
#include <vector>

#include "skin/SkinIds.h"
#include "wizard/progress_observers.h"

namespace {

HWND MakeObserver() {
    return CreateWindowExW(0, L"STATIC", L"observer", 0, 0, 0, 0, 0, HWND_MESSAGE, nullptr, nullptr, nullptr);
}

// The progress values posted to one window so far, taken from the queue.
std::vector<int> Received(HWND observer) {
    std::vector<int> values;
    MSG message;
    while (PeekMessageW(&message, observer, skin::kMsgProgressNotify, skin::kMsgProgressNotify, PM_REMOVE)) {
        EXPECT_EQ(0, message.lParam);
        values.push_back(int(INT_PTR(message.wParam)));
    }
    return values;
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
    while (PeekMessageW(&message, nullptr, skin::kMsgProgressNotify, skin::kMsgProgressNotify, PM_REMOVE))
        told.push_back(message.hwnd);
    std::vector<HWND> expected = ascending;
    expected.erase(expected.begin() + 3);
    EXPECT_EQ(expected, told);

    for (HWND observer : observers) {
        UnregisterProgressObserver(observer);
        DestroyWindow(observer);
    }
}

}  // namespace
