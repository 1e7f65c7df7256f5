// What the skinned windows share: fades, cut corners, centring, set-up steps and the grounds.
#include <gtest/gtest.h>

#include <vector>

#include "skin/BackgroundCache.h"
#include "skin/CFirstBkgnd.h"
#include "skin/Fade.h"
#include "skin/SkinIds.h"
#include "skin/SkinImage.h"
#include "skin/SkinWindow.h"
#include "test_support.h"
#include "winui/DialogTemplate.h"
#include "winui/MessageMap.h"
#include "winui/WindowCentering.h"

using skintest::Pixels;
using skintest::Rgb;

namespace {

// Taking the alpha function as a pointer lets fade-in and fade-out be listed the same way, one
// value for each step from 0 to kFadeSteps - 1.
std::vector<int> Sequence(int (*alpha)(const skin::FadeCurve&, int), const skin::FadeCurve& curve) {
    std::vector<int> values;
    for (int step = 0; step < skin::kFadeSteps; ++step) values.push_back(alpha(curve, step));
    return values;
}

// Builds the expected straight line. With 18 steps, a rise of 15 from 0 ends at 17 * 15 = 255 and
// a rise of 9 ends at 153.
std::vector<int> Ramp(int from, int by) {
    std::vector<int> values;
    for (int step = 0; step < skin::kFadeSteps; ++step) values.push_back(from + by * step);
    return values;
}

// Each fade-out has to start where its fade-in ended, so that the window does not jump: 255 for
// the windows, 153 for the finish window, which therefore stays partly transparent.
TEST(Fade, AlphaSequencesOfTheWindowsAndTheFinishWindow) {
    EXPECT_EQ(Sequence(skin::FadeInAlpha, skin::kWindowFade), Ramp(0, 15));
    EXPECT_EQ(Sequence(skin::FadeOutAlpha, skin::kWindowFade), Ramp(255, -15));
    EXPECT_EQ(Sequence(skin::FadeInAlpha, skin::kFinishFade), Ramp(0, 9));
    EXPECT_EQ(Sequence(skin::FadeOutAlpha, skin::kFinishFade), Ramp(153, -9));
    EXPECT_EQ(skin::kFinishFade.pauseBeforeOut, 500u);
    EXPECT_EQ(skin::kWindowFade.pauseBeforeOut, 0u);
}

// A layered dialog that fades in on its own timer and records every alpha it shows.
class FadingWindow : public winui::DialogImpl {
public:
    // The fader is ready before Create because window messages may use it. The template is
    // layered, so that an alpha can be set and read back, and lacks WS_VISIBLE, so the fade waits
    // for the test's ShowWindow.
    explicit FadingWindow(const skin::FadeCurve& curve) : fader_(curve) {
        const winui::DialogTemplate empty(WS_POPUP | DS_SETFONT, WS_EX_LAYERED, 50, 30);
        Create(nullptr, empty.Get());
    }
    ~FadingWindow() override {
        if (Hwnd()) DestroyWindow(Hwnd());
    }
    std::vector<int> alphas;
    // Counts timer messages that arrive after the tick reported as the last; a timer that was
    // stopped properly leaves it at 0.
    int ticksAfterEnd = 0;
    bool fadeInDone = false;

protected:
    bool ProcessWindowMessage(UINT message, WPARAM wParam, LPARAM lParam, LRESULT& result) override {
        static const winui::MessageEntry<FadingWindow> kMap[] = {
            {WM_SHOWWINDOW, &FadingWindow::OnShowWindow},
            {WM_TIMER, &FadingWindow::OnTimer},
        };
        return winui::DispatchMessageMap(this, kMap, message, wParam, lParam, result);
    }

private:
    LRESULT OnShowWindow(WPARAM, LPARAM, bool& handled) {
        fader_.Start(Hwnd(), skin::kTimerFadeIn, 1);
        // Declining the message after starting the timer leaves the default handling of
        // WM_SHOWWINDOW in place.
        handled = false;
        return 0;
    }
    LRESULT OnTimer(WPARAM id, LPARAM, bool&) {
        if (id != skin::kTimerFadeIn) return 0;
        // This check comes before the tick is processed, so the last regular tick is not counted
        // as one too many.
        if (fadeInDone) ++ticksAfterEnd;
        const bool last = fader_.TickIn(Hwnd(), skin::kTimerFadeIn);
        BYTE alpha = 0;
        DWORD flags = 0;
        // The alpha is read back from the window rather than taken from the curve, so the test
        // sees what was really applied.
        GetLayeredWindowAttributes(Hwnd(), nullptr, &alpha, &flags);
        alphas.push_back(alpha);
        // Once set, the flag stays set, even if a later tick were to report something else.
        fadeInDone = fadeInDone || last;
        return 0;
    }
    skin::Fader fader_;
};

TEST(Fade, ARealWindowFadesInOverEighteenTicksAndStopsItsTimer) {
    struct Case {
        skin::FadeCurve curve;
        int by;
    };
    for (const Case& c : {Case{skin::kWindowFade, 15}, Case{skin::kFinishFade, 9}}) {
        FadingWindow window(c.curve);
        ShowWindow(window.Hwnd(), SW_SHOWNOACTIVATE);
        MSG message;
        // Tick by tick until the timer is gone; a few spare rounds catch ticks after the end.
        for (int spare = 0; spare < 20 && GetMessageW(&message, nullptr, 0, 0);) {
            DispatchMessageW(&message);
            if (window.fadeInDone) {
                ++spare;
                // With its timer gone the window may get no more messages, and GetMessageW would
                // block for good. The empty message wakes it for the next round.
                PostMessageW(window.Hwnd(), WM_NULL, 0, 0);
                Sleep(2);
            }
        }
        // Comparing whole lists checks the number of ticks as well as their values: one alpha too
        // many or too few fails.
        EXPECT_EQ(window.alphas, Ramp(0, c.by));
        EXPECT_EQ(window.ticksAfterEnd, 0);
    }
}

// The points run clockwise from the left edge just below the top left corner. The dialog's cuts
// are 2 pixels deep at the top and 3 at the bottom, as 298 and 297 show; the finish window's are 2
// all round.
TEST(Regions, EightPointsOfTheDialogsAndOfTheFinishWindow) {
    const POINT dialog[8] = {{0, 2}, {2, 0}, {298, 0}, {300, 2}, {300, 147}, {297, 150}, {3, 150}, {0, 147}};
    const POINT finish[8] = {{0, 2}, {2, 0}, {304, 0}, {306, 2}, {306, 91}, {304, 93}, {2, 93}, {0, 91}};
    const skin::RegionPoints gotDialog = skin::DialogRegionPoints(), gotFinish = skin::FinishRegionPoints();
    for (int i = 0; i < 8; ++i) {
        EXPECT_EQ(gotDialog[i].x, dialog[i].x) << i;
        EXPECT_EQ(gotDialog[i].y, dialog[i].y) << i;
        EXPECT_EQ(gotFinish[i].x, finish[i].x) << i;
        EXPECT_EQ(gotFinish[i].y, finish[i].y) << i;
    }
}

TEST(Regions, AWindowTakesTheCutCornerShape) {
    // The window has the 300 by 150 size that the dialog points describe, so the shape reaches all
    // its edges.
    skintest::HostWindow window(RGB(0, 128, 0), 300, 150);
    ASSERT_TRUE(skin::ApplyRegion(window.Hwnd(), skin::DialogRegionPoints()));
    // GetWindowRgn copies into a region that already exists, so an empty one is made first. ERROR
    // would mean that the window has no region.
    Region region(CreateRectRgn(0, 0, 0, 0));
    ASSERT_NE(GetWindowRgn(window.Hwnd(), region.Get()), ERROR);
    // The corners themselves and pixels past the bottom cuts, which are deeper than the top ones.
    for (const POINT p : {POINT{0, 0}, POINT{299, 0}, POINT{0, 149}, POINT{299, 149}, POINT{1, 149}, POINT{0, 148}})
        EXPECT_FALSE(PtInRegion(region.Get(), p.x, p.y)) << p.x << "," << p.y;
    // These points lie just inside the cuts. At the top left the cut is the line x + y = 2, and
    // (3, 1) is past it with a sum of 4.
    for (const POINT p : {POINT{150, 75}, POINT{3, 1}, POINT{2, 2}, POINT{296, 146}, POINT{5, 147}})
        EXPECT_TRUE(PtInRegion(region.Get(), p.x, p.y)) << p.x << "," << p.y;
    RECT box = {};
    GetRgnBox(region.Get(), &box);
    // The cuts take only corners away, so the bounding box keeps the full size.
    EXPECT_EQ(box.right - box.left, 300);
    EXPECT_EQ(box.bottom - box.top, 150);
}

// Works on plain rectangles, so the results do not depend on the screen the test runs on.
TEST(Centering, PositionsFromReferenceAndWorkArea) {
    struct Case {
        RECT window;
        bool hasReference;
        RECT reference;
        RECT area;
        POINT want;
    };
    // The middle of the window goes onto the middle of the reference, or of the area without one:
    // (100 + 300) / 2 - 50 = 150. In the fourth case 950 and 725 are pulled back to 1024 - 100 =
    // 924 and 768 - 50 = 718. The last case fixes the rounding: 200 / 2 - 101 / 2 is 50, while
    // halving the difference, (200 - 101) / 2, would give 49.
    const Case cases[] = {
        {{0, 0, 100, 50}, true, {100, 100, 300, 300}, {0, 0, 1024, 768}, {150, 175}},       // over the reference
        {{0, 0, 100, 50}, false, {}, {0, 0, 1024, 768}, {462, 359}},                         // over the work area
        {{0, 0, 100, 50}, false, {}, {0, 30, 1024, 738}, {462, 359}},                        // area with a bar on top
        {{0, 0, 100, 50}, true, {900, 700, 1100, 800}, {0, 0, 1024, 768}, {924, 718}},      // right, bottom back in
        {{0, 0, 100, 50}, true, {-300, -300, -100, -100}, {0, 0, 1024, 768}, {0, 0}},        // left, top back in
        {{0, 0, 2000, 900}, false, {}, {0, 0, 1024, 768}, {0, 0}},                           // too big: left, top win
        {{0, 0, 101, 51}, true, {0, 0, 200, 200}, {0, 0, 1024, 768}, {50, 75}},              // halves truncated
    };
    for (const Case& c : cases) {
        // A null reference is how a caller says that there is none.
        const POINT got = winui::CenteredPosition(c.window, c.hasReference ? &c.reference : nullptr, c.area);
        EXPECT_EQ(got.x, c.want.x) << c.want.x << "," << c.want.y;
        EXPECT_EQ(got.y, c.want.y) << c.want.x << "," << c.want.y;
    }
}

// Two monitors side by side: the primary one with a bar at the bottom, the second to its right,
// lower and with a bar at the top.
class TwoMonitors : public winui::WorkAreas {
public:
    static constexpr RECT kPrimary = {0, 0, 1024, 738};
    // The second area starts at y = 130, so a window placed there by the primary monitor's limits
    // would stick out at the top.
    static constexpr RECT kSecond = {1024, 130, 2304, 1024};
    RECT NearestTo(const RECT& rect) const override {
        // Only the horizontal middle decides. A reference from 600 to 1100 has its middle at 850
        // and belongs to the primary monitor, although it reaches past 1024.
        const LONG middle = (rect.left + rect.right) / 2;
        return middle >= kSecond.left ? kSecond : kPrimary;
    }
};

// Every window starts on the primary monitor, so a result on the second one can only come from the
// reference.
TEST(Centering, AReferenceOnTheSecondMonitorKeepsTheWindowThere) {
    struct Case {
        const char* what;
        RECT window;  // where the window is before centring: (0, 0) on the primary monitor
        bool hasReference;
        RECT reference;
        POINT want;
    };
    // In the third case the middle (2250, 975) gives (2100, 900), which the second area limits to
    // 2304 - 300 = 2004 and 1024 - 150 = 874. In the fourth, the middle y = 110 gives 35, raised
    // to the area's top at 130.
    const Case cases[] = {
        {"over a reference on the second monitor", {0, 0, 550, 400}, true, {1400, 300, 1950, 700}, {1400, 300}},
        {"a small dialog over it", {0, 0, 300, 150}, true, {1400, 300, 1950, 700}, {1525, 425}},
        {"pushed back into the second work area", {0, 0, 300, 150}, true, {2100, 900, 2400, 1050}, {2004, 874}},
        {"its top bar counts", {0, 0, 300, 150}, true, {1500, 100, 1600, 120}, {1400, 130}},
        {"reference mostly on the primary", {0, 0, 300, 150}, true, {600, 300, 1100, 500}, {700, 325}},
        {"no reference: the primary work area", {0, 0, 550, 400}, false, {}, {237, 169}},
    };
    const TwoMonitors monitors;
    for (const Case& c : cases) {
        const POINT got = winui::CenteredPositionOn(c.window, c.hasReference ? &c.reference : nullptr, monitors);
        EXPECT_EQ(got.x, c.want.x) << c.what;
        EXPECT_EQ(got.y, c.want.y) << c.what;
    }
}

HWND MakePopup(HWND owner, int x, int y, int width, int height, bool visible) {
    // STATIC is registered by the system, so no window class has to be set up. A popup without a
    // border is exactly as large as asked for.
    const HWND window = CreateWindowExW(0, L"STATIC", L"", WS_POPUP | (visible ? WS_VISIBLE : 0), x, y, width, height,
                                        owner, nullptr, GetModuleHandleW(nullptr), nullptr);
    return window;
}

RECT WorkArea(HWND window) {
    MONITORINFO info = {};
    // GetMonitorInfoW needs the structure's size filled in beforehand. With the nearest monitor as
    // the fallback, there is one to ask about even for a window off the screen.
    info.cbSize = sizeof(info);
    GetMonitorInfoW(MonitorFromWindow(window, MONITOR_DEFAULTTONEAREST), &info);
    return info.rcWork;
}

// Runs the same centring on real windows, where the owner serves as the reference only while it
// can be seen.
TEST(Centering, RealWindowsFollowTheirOwnerUnlessItIsHiddenOrMinimised) {
    enum OwnerState { kVisible, kHidden, kMinimised, kAtTheEdge };
    for (const OwnerState state : {kVisible, kHidden, kMinimised, kAtTheEdge}) {
        const RECT area = WorkArea(GetDesktopWindow());
        // At the edge only 100 of the owner's 400 pixels are inside the work area. Centred on it,
        // the window would start at area.right, wholly outside, and must come back by its own
        // width of 200.
        const int ownerX = state == kAtTheEdge ? area.right - 100 : 100;
        const HWND owner = MakePopup(nullptr, ownerX, 120, 400, 300, state != kHidden);
        if (state == kMinimised) ShowWindow(owner, SW_MINIMIZE);
        // The window stays hidden: it has to be placed correctly before it is shown.
        const HWND window = MakePopup(owner, 0, 0, 200, 100, false);
        ASSERT_TRUE(winui::CenterWindow(window));
        RECT got = {};
        GetWindowRect(window, &got);
        RECT ownerRect = {};
        GetWindowRect(owner, &ownerRect);
        // Asked for after the centring, so it is the work area of the monitor on which the window
        // ended up.
        const RECT workArea = WorkArea(window);
        POINT want = {};
        switch (state) {
        case kVisible:
            // Half the difference in size: (400 - 200) / 2 and (300 - 100) / 2 are both 100.
            want = {ownerX + 100, 120 + 100};
            break;
        case kHidden:
        case kMinimised:
            // Without a usable owner the middle of the work area counts, less half of the 200 by
            // 100 window.
            want = {(workArea.left + workArea.right) / 2 - 100, (workArea.top + workArea.bottom) / 2 - 50};
            break;
        case kAtTheEdge:
            want = {workArea.right - 200, 120 + 100};
            break;
        }
        EXPECT_EQ(got.left, want.x) << "owner state " << state;
        EXPECT_EQ(got.top, want.y) << "owner state " << state;
        // The owned window goes first, because destroying an owner destroys its owned windows too
        // and would leave this handle dead.
        DestroyWindow(window);
        DestroyWindow(owner);
    }
}

// A child is positioned in its parent's client coordinates. The host stands at (40, 40) on the
// screen, so mixing up the two systems would show as an offset.
TEST(Centering, AChildIsCentredInItsParentsClientArea) {
    skintest::HostWindow host(RGB(0, 0, 255), 550, 400);
    const HWND child = CreateWindowExW(0, L"STATIC", L"", WS_CHILD | WS_VISIBLE, 0, 0, 150, 100, host.Hwnd(), nullptr,
                                       GetModuleHandleW(nullptr), nullptr);
    ASSERT_TRUE(winui::CenterWindow(child));
    RECT rect = {};
    GetWindowRect(child, &rect);
    POINT topLeft = {rect.left, rect.top};
    // GetWindowRect answers in screen coordinates; converted, the expected place is (550 - 150) /
    // 2 = 200 and (400 - 100) / 2 = 150.
    ScreenToClient(host.Hwnd(), &topLeft);
    EXPECT_EQ(topLeft.x, 200);
    EXPECT_EQ(topLeft.y, 150);
}

TEST(WindowSetUp, SizeLayeredStyleIconsAndTitle) {
    skintest::HostWindow window(RGB(0, 0, 255), 100, 100);
    skin::SetWindowSize(window.Hwnd(), 550, 400);
    RECT rect = {};
    GetWindowRect(window.Hwnd(), &rect);
    EXPECT_EQ(rect.left, 0);
    EXPECT_EQ(rect.top, 0);
    EXPECT_EQ(rect.right, 550);
    EXPECT_EQ(rect.bottom, 400);

    EXPECT_FALSE(GetWindowLongPtrW(window.Hwnd(), GWL_EXSTYLE) & WS_EX_LAYERED);
    skin::AddLayeredStyle(window.Hwnd());
    skin::AddLayeredStyle(window.Hwnd());
    EXPECT_TRUE(GetWindowLongPtrW(window.Hwnd(), GWL_EXSTYLE) & WS_EX_LAYERED);

    skin::SetWindowIcons(window.Hwnd());
    EXPECT_NE(SendMessageW(window.Hwnd(), WM_GETICON, ICON_BIG, 0), 0);
    EXPECT_NE(SendMessageW(window.Hwnd(), WM_GETICON, ICON_SMALL, 0), 0);

    EXPECT_FALSE(GetWindowLongPtrW(window.Hwnd(), GWL_EXSTYLE) & WS_EX_APPWINDOW);
    skin::AddTaskbarButton(window.Hwnd());
    EXPECT_TRUE(GetWindowLongPtrW(window.Hwnd(), GWL_EXSTYLE) & WS_EX_APPWINDOW);
    EXPECT_TRUE(GetWindowLongPtrW(window.Hwnd(), GWL_EXSTYLE) & WS_EX_LAYERED);  // kept

    skin::SetWindowTitle(window.Hwnd(), "Vemtar\xB0\xB2\xD7\xB0");  // "Vemtar安装" in code page 936
    wchar_t title[32] = {};
    GetWindowTextW(window.Hwnd(), title, 32);
    EXPECT_STREQ(title, L"Vemtar安装");
}

// The left edge is rounded down and the right edge up. Width 100 gives 184.5 and 284.5, hence 184
// and 285, one pixel wider than the text; width 101 gives exactly 184 and 285.
TEST(Grounds, WelcomePathBoxIsCentredOnTwoThirtyFourAndAHalf) {
    const int cases[][3] = {{0, 234, 235}, {1, 234, 235}, {100, 184, 285}, {101, 184, 285}, {300, 84, 385}};
    for (const auto& c : cases) {
        const RECT box = skin::WelcomePathBox(SIZE{c[0], 16});
        EXPECT_EQ(box.left, c[1]) << c[0];
        EXPECT_EQ(box.right, c[2]) << c[0];
        EXPECT_EQ(box.top, 284);
        EXPECT_EQ(box.bottom, 300);
    }
}

// A ground is built on first use, and later calls must leave the finished surface alone, since
// windows may ask for it again and again.
TEST(Grounds, ComposedOnceAndKeptAfterwards) {
    skintest::HostWindow host;
    const WindowDc dc(host.Hwnd());
    using Build = void (*)(skin::BackgroundCache&, HDC);
    for (const Build build : {Build(skin::BuildFirstGround), Build(skin::BuildSecondGround), Build(skin::BuildThirdGround)}) {
        skin::BackgroundCache cache;
        EXPECT_FALSE(cache.Built());
        build(cache, dc.Get());
        ASSERT_TRUE(cache.Built());
        EXPECT_EQ(cache.Ground().Width(), 550);
        EXPECT_EQ(cache.Ground().Height(), 400);
        // A mark on the cache survives a second build: nothing is composed again.
        SetPixel(cache.Ground().Dc(), 5, 5, RGB(1, 2, 3));
        const HDC surfaceDc = cache.Ground().Dc();
        build(cache, dc.Get());
        // A rebuilt surface could come with a new device context, so the handle is compared as
        // well as the mark.
        EXPECT_EQ(cache.Ground().Dc(), surfaceDc);
        // The parentheses around the colour keep the macro from splitting it at its commas.
        EXPECT_EQ(Pixels(cache.Ground().Dc(), 10, 10).At(5, 5), (Rgb{1, 2, 3}));
    }
}

TEST(Grounds, TheThreeLargeGroundsShowTheirPieces) {
    skintest::HostWindow host;
    const WindowDc dc(host.Hwnd());
    winui::Image window, start;
    skin::LoadSkinImage(window, skin::kPictureWindow);
    skin::LoadSkinImage(start, skin::kPictureBarStart);
    // Alpha is dropped, so a match means that the picture's colour arrived on the ground without
    // blending.
    auto windowAt = [&window](int x, int y) {
        const skintest::Rgba p = skintest::PictureAt(window, x, y);
        return Rgb{p.r, p.g, p.b};
    };
    skin::BackgroundCache first, second, third;
    skin::BuildFirstGround(first, dc.Get());
    skin::BuildSecondGround(second, dc.Get());
    skin::BuildThirdGround(third, dc.Get());
    const Pixels a(first.Ground().Dc(), 550, 400), b(second.Ground().Dc(), 550, 400), c(third.Ground().Dc(), 550, 400);
    // A grid of every seventh row and every fifth column samples the whole ground without
    // comparing all 220000 pixels.
    for (int y = 0; y < 400; y += 7)
        for (int x = 0; x < 550; x += 5) ASSERT_EQ(a.At(x, y), windowAt(x, y)) << x << "," << y;
    // Text is found by counting pixels that differ from the bare window picture. Lower bounds
    // suffice and keep the test independent of the exact shape of the glyphs.
    int label = 0, pathBox = 0, status = 0;
    for (int y = 148; y < 170; ++y)
        for (int x = 50; x < 105; ++x) label += b.At(x, y) != windowAt(x, y);
    for (int x = 110; x < 421; ++x) pathBox += b.At(x, 160) != windowAt(x, 160);
    for (int y = 310; y < 330; ++y)
        for (int x = 25; x < 160; ++x) status += c.At(x, y) != windowAt(x, y);
    EXPECT_GT(label, 30) << "no \"安装到:\" label";
    EXPECT_GT(pathBox, 100) << "no path box";
    EXPECT_GT(status, 30) << "no status line";
    for (int y = 0; y < 13; ++y)
        for (int x = 0; x < 5; ++x) {
            // The start piece of the bar has to appear unchanged with its top left at (26, 341).
            const skintest::Rgba p = skintest::PictureAt(start, x, y);
            EXPECT_EQ(c.At(26 + x, 341 + y), (Rgb{p.r, p.g, p.b})) << x << "," << y;
        }
    EXPECT_EQ(c.At(0, 0), windowAt(0, 0));
}

// The cancel dialog and the message dialog share one picture, so comparing their grounds leaves
// just the question text.
TEST(Grounds, DialogGroundsAreTheirPictures) {
    skintest::HostWindow host(RGB(0, 0, 255), 306, 150);
    skin::BackgroundCache cancel, message, finish;
    skin::BuildCancelGround(cancel, host.Hwnd());
    skin::BuildPictureGround(message, host.Hwnd(), skin::kPictureDialog);
    skin::BuildPictureGround(finish, host.Hwnd(), skin::kPictureFinish);
    EXPECT_EQ(cancel.Ground().Width(), 300);
    EXPECT_EQ(cancel.Ground().Height(), 150);
    EXPECT_EQ(finish.Ground().Width(), 306);
    EXPECT_EQ(finish.Ground().Height(), 93);
    const Pixels withQuestion(cancel.Ground().Dc(), 300, 150), plain(message.Ground().Dc(), 300, 150);
    int question = 0, elsewhere = 0;
    for (int y = 0; y < 150; ++y)
        for (int x = 0; x < 300; ++x) {
            const bool differs = withQuestion.At(x, y) != plain.At(x, y);
            // Differences are allowed only from x = 70 and in rows 40 to 61. One anywhere else
            // means that the text ran out of its place or the pictures differ.
            if (x >= 70 && y >= 40 && y < 62) question += differs;
            else elsewhere += differs;
        }
    EXPECT_GT(question, 50);
    EXPECT_EQ(elsewhere, 0);
    const Rgb border = plain.At(150, 0);
    // Two grounds that both stayed blank would also agree outside the text. The clearly green top
    // border shows that the picture was really drawn.
    EXPECT_GT(border.g, border.r + 40);
}

}  // namespace
