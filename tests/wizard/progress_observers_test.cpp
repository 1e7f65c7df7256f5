// The progress observer list: registration, order, and what each observer is posted.
#include <gtest/gtest.h>
#include <windows.h>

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

}  // namespace
