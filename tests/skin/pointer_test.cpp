// The controls under the display's real pointer (moved and pressed with xdotool): what the window
// shows is read back from the window itself, and the clicks are the notifications its parent gets.
#include <gtest/gtest.h>

#include <string>

#include "base/handles.h"
#include "skin/CCheckButton.h"
#include "skin/CPngButton.h"
#include "skin/CTextButton.h"
#include "skin/SkinIds.h"
#include "test_support.h"

using skintest::HostWindow;
using skintest::Pixels;
using skintest::RealPointer;
using skintest::Rgb;

namespace {

constexpr DWORD kStyle = WS_CHILD | WS_VISIBLE | SS_NOTIFY;
constexpr COLORREF kGround = RGB(0, 0, 255);
constexpr Rgb kGroundRgb = {0, 0, 255};

// A spot of the host window's ground, away from every control.
POINT GroundSpot(const HostWindow& host) {
    POINT spot = {500, 350};
    ClientToScreen(host.Hwnd(), &spot);
    return spot;
}

// The left button as the system saw it last; it changes together with the queued button message.
bool LeftButtonDown() {
    return (GetAsyncKeyState(VK_LBUTTON) & 0x8000) != 0;
}

class RealPointerTest : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(RealPointer::Available()) << "xdotool is missing (tools/install-deps.sh installs it)";
        SetForegroundWindow(host.Hwnd());
        ASSERT_TRUE(pointer.MoveTo(GroundSpot(host)));
    }
    HostWindow host{kGround};
    RealPointer pointer;
};

// Hovering shows the hover frame and the hand cursor; leaving shows the normal frame again with no
// pixel of the hover frame left on screen.
TEST_F(RealPointerTest, HoverShowsTheHoverFrameAndLeavingRestoresTheNormalFrame) {
    struct Case {
        int pictureId;
        RECT rect;
    };
    const Case cases[] = {
        {skin::kPictureCustomLink, {300, 280, 373, 304}},
        {skin::kPictureQuickInstall, {174, 193, 378, 259}},
        {skin::kPictureClose, {510, 13, 540, 33}},
        {skin::kPictureBack, {20, 360, 70, 384}},
    };
    const HCURSOR hand = LoadCursorW(nullptr, IDC_HAND);
    for (const Case& c : cases) {
        skin::CPngButton button;
        ASSERT_NE(button.Create(host.Hwnd(), c.rect, L"PngButton", kStyle, 0, 2000, c.pictureId), nullptr);
        UpdateWindow(host.Hwnd());
        std::string first;
        EXPECT_EQ(skintest::DifferingPixels(host.Hwnd(), button.Hwnd(), button.Frame(0), kGroundRgb, first), 0)
            << c.pictureId << " before the pointer came, first at " << first;

        ASSERT_TRUE(pointer.MoveTo(skintest::CentreOf(button.Hwnd())));
        ASSERT_TRUE(skintest::PumpUntil([&] { return button.FrameIndex() == 1; })) << c.pictureId << ": no hover";
        EXPECT_EQ(skintest::DifferingPixels(host.Hwnd(), button.Hwnd(), button.Frame(1), kGroundRgb, first), 0)
            << c.pictureId << " under the pointer, first at " << first;
        EXPECT_EQ(GetCursor(), hand) << c.pictureId;

        ASSERT_TRUE(pointer.MoveTo(GroundSpot(host)));
        ASSERT_TRUE(skintest::PumpUntil([&] { return button.FrameIndex() == 0; })) << c.pictureId << ": no leave";
        EXPECT_EQ(skintest::DifferingPixels(host.Hwnd(), button.Hwnd(), button.Frame(0), kGroundRgb, first), 0)
            << c.pictureId << " after the pointer left, first at " << first;
        EXPECT_NE(GetCursor(), hand) << c.pictureId << ": the hand stays over the ground";
    }
}

// Three controls side by side; a press on one and a release on one (the same or another).
TEST_F(RealPointerTest, OnlyAPressAndReleaseOnTheSameControlClicks) {
    skin::CPngButton button;
    skin::CCheckButton box;
    skin::CTextButton link;
    button.Create(host.Hwnd(), RECT{20, 20, 224, 86}, L"PngButton", kStyle, 0, 2000, skin::kPictureQuickInstall);
    box.Create(host.Hwnd(), RECT{20, 120, 140, 137}, L"checkButton", kStyle, 0, 2004, L"已阅读并同意");
    link.Create(host.Hwnd(), RECT{200, 120, 252, 137}, L"protocol", kStyle, 0, 2005);
    struct Case {
        HWND press, release;
        LPARAM wantClick;  // 0: none
    };
    const Case cases[] = {
        {button.Hwnd(), button.Hwnd(), 2000}, {box.Hwnd(), box.Hwnd(), 2004}, {link.Hwnd(), link.Hwnd(), 2005},
        {button.Hwnd(), box.Hwnd(), 0},       {box.Hwnd(), link.Hwnd(), 0},   {link.Hwnd(), button.Hwnd(), 0},
        {button.Hwnd(), nullptr, 0},  // released over the window's ground
    };
    const HCURSOR hand = LoadCursorW(nullptr, IDC_HAND);
    for (const Case& c : cases) {
        host.clicks.clear();
        const int boxBefore = box.FrameIndex();
        ASSERT_TRUE(pointer.MoveTo(skintest::CentreOf(c.press)));
        ASSERT_TRUE(skintest::PumpUntil([&] { return GetCursor() == hand; })) << "no hand over the control";
        ASSERT_TRUE(pointer.Press());
        ASSERT_TRUE(skintest::PumpUntil(LeftButtonDown)) << "the press did not arrive";
        ASSERT_TRUE(pointer.MoveTo(c.release ? skintest::CentreOf(c.release) : GroundSpot(host)));
        ASSERT_TRUE(pointer.Release());
        ASSERT_TRUE(skintest::PumpUntil([] { return !LeftButtonDown(); })) << "the release did not arrive";
        skintest::PumpMessages();  // the release itself, then the click notification if one was posted
        skintest::PumpMessages();
        EXPECT_EQ(GetCapture(), nullptr);
        if (c.wantClick) {
            ASSERT_EQ(host.clicks.size(), 1u) << "press and release on control " << c.wantClick;
            EXPECT_EQ(host.clicks[0].wParam, 0u);
            EXPECT_EQ(host.clicks[0].lParam, c.wantClick);
        } else {
            EXPECT_TRUE(host.clicks.empty()) << "a press on one control and a release elsewhere clicked "
                                             << (host.clicks.empty() ? 0 : host.clicks[0].lParam);
        }
        EXPECT_EQ(box.FrameIndex(), c.wantClick == 2004 ? 1 - boxBefore : boxBefore);
        ASSERT_TRUE(pointer.MoveTo(GroundSpot(host)));
    }
}

}  // namespace
