// The image buttons and check boxes: their composed frames, keyed painting and clicks.
#include <gtest/gtest.h>

#include "base/handles.h"
#include "skin/CCheckButton.h"
#include "skin/CPngButton.h"
#include "skin/CTextButton.h"
#include "skin/SkinIds.h"
#include "skin/SkinImage.h"
#include "test_support.h"

using skintest::HostWindow;
using skintest::Pixels;
using skintest::Rgb;

namespace {

// Creates real child controls in a host window, drives them with window messages and compares
// their composed frames with pixels computed from the source pictures. A test creates a control,
// reads a frame through its DC into Pixels, and compares it with the picture or with a copy drawn
// over red. White (255, 255, 255) is the transparent key throughout, so opaque white of a picture
// has to come out as (255, 255, 254). Click checks run the message queue first and then read
// host.clicks, where a click carries the control's id in lParam.
constexpr DWORD kButtonStyle = WS_CHILD | WS_VISIBLE | SS_NOTIFY;

struct StripCase {
    int pictureId;
    int width, height;  // the control's size, one frame
};

// Every pixel of both frames is the picture's frame premultiplied (with the nudge) over white.
TEST(CPngButton, ComposesTheLeftAndRightFramesOfTheStrip) {
    const StripCase cases[] = {
        {skin::kPictureQuickInstall, 204, 66}, {skin::kPictureClose, 30, 19},  // control one row short
        {skin::kPictureBack, 50, 24},          {skin::kPictureYes, 72, 26},
    };
    // The host outlives the buttons: each one is destroyed at the end of its loop pass, while its
    // parent window still exists.
    HostWindow host;
    for (const StripCase& c : cases) {
        skin::CPngButton button;
        ASSERT_NE(button.Create(host.Hwnd(), RECT{10, 10, 10 + c.width, 10 + c.height}, L"PngButton", kButtonStyle, 0,
                                2000, c.pictureId),
                  nullptr);
        EXPECT_EQ(button.FrameIndex(), 0);
        winui::Image picture;
        skin::LoadSkinImage(picture, c.pictureId);
        int differing = 0;
        for (int frame = 0; frame < 2; ++frame) {
            const Pixels pixels(button.Frame(frame).Dc(), c.width, c.height);
            for (int y = 0; y < c.height; ++y) {
                for (int x = 0; x < c.width; ++x) {
                    // The strip holds its frames side by side, so the hover frame starts one
                    // control width in. For the 204-pixel install button, x = 5 of frame 1 is
                    // picture column 5 + 1 * 204 = 209.
                    const Rgb want = skintest::OverWhite(skintest::PictureAt(picture, x + frame * c.width, y), true);
                    // An assertion ends the test at the first wrong pixel. With an expectation, a
                    // shifted frame of the 204 by 66 button could report up to 26928 failures over
                    // its two frames. The tolerance of 2 leaves room for rounding in the blend.
                    ASSERT_TRUE(skintest::Near(pixels.At(x, y), want, 2))
                        << c.pictureId << " frame " << frame << " at " << x << "," << y << ": " << pixels.At(x, y)
                        << " want " << want;
                }
            }
        }
        // If both halves of a strip looked alike, the comparison above could not tell a hover
        // frame taken from the wrong half. One differing pixel is enough here, and it is compared
        // exactly.
        const Pixels left(button.Frame(0).Dc(), c.width, c.height), right(button.Frame(1).Dc(), c.width, c.height);
        for (int y = 0; y < c.height; ++y)
            for (int x = 0; x < c.width; ++x) differing += left.At(x, y) != right.At(x, y);
        EXPECT_GT(differing, 0) << c.pictureId << ": normal and hover frames are the same";
    }
}

// A control larger than one frame of its strip: each frame shows the picture where the strip has
// pixels for it and white (keyed out) beyond the picture's edge.
TEST(CPngButton, AStripSmallerThanTheControlShowsPictureAndWhiteElsewhere) {
    const StripCase cases[] = {
        {skin::kPictureMinimise, 30, 20},  // exactly one frame
        {skin::kPictureMinimise, 31, 20},  // one pixel wider: the hover frame lacks a column
        {skin::kPictureMinimise, 30, 21},  // one pixel higher: both frames lack a row
    };
    HostWindow host;
    winui::Image picture;
    skin::LoadSkinImage(picture, skin::kPictureMinimise);
    // The case sizes sit one pixel around a 30 by 20 frame. A picture of another size would move
    // the edges away from them, so the test stops here.
    ASSERT_EQ(picture.Width(), 60);
    ASSERT_EQ(picture.Height(), 20);
    for (const StripCase& c : cases) {
        skin::CPngButton button;
        ASSERT_NE(button.Create(host.Hwnd(), RECT{10, 10, 10 + c.width, 10 + c.height}, L"minisizeButton",
                                kButtonStyle, 0, 2001, c.pictureId),
                  nullptr);
        for (int frame = 0; frame < 2; ++frame) {
            const Pixels pixels(button.Frame(frame).Dc(), c.width, c.height);
            int drawn = 0;
            for (int y = 0; y < c.height; ++y) {
                for (int x = 0; x < c.width; ++x) {
                    // The offset is the control's width, not half the picture's. At width 31 the
                    // hover frame starts at column 31: x 0 to 28 reach columns 31 to 59, while x
                    // 29 and 30 fall past the 60-pixel picture and must be white. The normal frame
                    // then shows column 30 at its right edge.
                    const int sourceX = x + frame * c.width;
                    const bool inPicture = sourceX < picture.Width() && y < picture.Height();
                    // The bounds are tested before the picture is read, so PictureAt is not asked
                    // for a pixel outside it.
                    const Rgb want = inPicture ? skintest::OverWhite(skintest::PictureAt(picture, sourceX, y), true)
                                               : skintest::kWhite;
                    // Counts expected pixels, not drawn ones. It shows that the comparison covered
                    // something other than white, which an empty frame would also match.
                    drawn += want != skintest::kWhite;
                    ASSERT_TRUE(skintest::Near(pixels.At(x, y), want, 2))
                        << c.width << "x" << c.height << " frame " << frame << " at " << x << "," << y << ": "
                        << pixels.At(x, y) << " want " << want;
                }
            }
            EXPECT_GT(drawn, 0) << c.width << "x" << c.height << " frame " << frame << ": nothing of the picture";
        }
    }
}

// A keyed copy leaves the ground wherever the frame is white; opaque white of the picture,
// stored as (255, 255, 254), is drawn.
TEST(CPngButton, KeyedCopyLeavesTheGroundWhereTheFrameIsWhite) {
    HostWindow host;
    for (const int pictureId : {skin::kPictureQuickInstall, skin::kPictureClose, skin::kPictureNo}) {
        skin::CPngButton button;
        winui::Image picture;
        skin::LoadSkinImage(picture, pictureId);
        // Half the strip's width and its full height give a control of exactly one frame, so white
        // in it comes from the picture and not from a missing edge.
        const int width = picture.Width() / 2, height = picture.Height();
        button.Create(host.Hwnd(), RECT{0, 0, width, height}, L"PngButton", kButtonStyle, 0, 2000, pictureId);

        const WindowDc screen(host.Hwnd());
        MemoryDc groundDc(screen.Get());
        // The bitmap is made compatible with the window's DC, because a new memory DC holds a
        // monochrome bitmap and would yield another one. Locals are destroyed in reverse order, so
        // the selection ends before the bitmap and its DC go.
        Bitmap groundBitmap(CreateCompatibleBitmap(screen.Get(), width, height));
        const SelectedObject selected(groundDc.Get(), groundBitmap.Get());
        const RECT all = {0, 0, width, height};
        // Red differs from the key, so a pixel the copy skipped still reads exactly (255, 0, 0).
        const Brush red(CreateSolidBrush(RGB(255, 0, 0)));
        FillRect(groundDc.Get(), &all, red.Get());
        ASSERT_TRUE(button.Frame(0).KeyedCopyTo(groundDc.Get()));

        const Pixels frame(button.Frame(0).Dc(), width, height), out(groundDc.Get(), width, height);
        int keyed = 0, shown = 0, keptWhite = 0;
        for (int y = 0; y < height; ++y) {
            for (int x = 0; x < width; ++x) {
                const skintest::Rgba source = skintest::PictureAt(picture, x, y);
                // The comparison is exact on purpose: a tolerance would take the drawn (255, 255,
                // 254) for the key (255, 255, 255).
                if (frame.At(x, y) == skintest::kWhite) {
                    ++keyed;
                    ASSERT_EQ(out.At(x, y), (Rgb{255, 0, 0})) << pictureId << " at " << x << "," << y;
                } else {
                    ++shown;
                    ASSERT_EQ(out.At(x, y), frame.At(x, y)) << pictureId << " at " << x << "," << y;
                }
                // One step less blue keeps opaque white apart from the key. Stored as (255, 255,
                // 255) it would be skipped and show red.
                if (source.a == 255 && source.r == 255 && source.g == 255 && source.b == 255) {
                    ++keptWhite;
                    ASSERT_EQ(out.At(x, y), (Rgb{255, 255, 254})) << pictureId << " at " << x << "," << y;
                }
                // A fully transparent pixel over white is the key itself, so the ground must
                // remain.
                if (source.a == 0) {
                    ASSERT_EQ(out.At(x, y), (Rgb{255, 0, 0}));
                }
            }
        }
        EXPECT_GT(keyed, 0) << pictureId;
        EXPECT_GT(shown, 0) << pictureId;
        // The close picture need not contain opaque white. For the other two the count proves that
        // the check above ran at least once.
        if (pictureId != skin::kPictureClose) {
            EXPECT_GT(keptWhite, 0) << pictureId;
        }
    }
}

// The look each mouse message leaves, and the click notification of a release.
TEST(CPngButton, MouseMessagesSwitchFramesAndAReleaseNotifiesTheParent) {
    // Holds the state expected after the message; clicks is the running total, not the number
    // added by this step.
    struct Step {
        UINT message;
        int frame;
        size_t clicks;
    };
    // A press returns to frame 0 and the release goes back to frame 1 with click 1. The last
    // release follows a leave and has no press before it, yet it still shows frame 1 and makes
    // click 2.
    const Step steps[] = {
        {WM_MOUSEHOVER, 1, 0}, {WM_MOUSELEAVE, 0, 0}, {WM_MOUSEHOVER, 1, 0}, {WM_LBUTTONDOWN, 0, 0},
        {WM_LBUTTONUP, 1, 1},  {WM_MOUSELEAVE, 0, 1}, {WM_LBUTTONUP, 1, 2},
    };
    HostWindow host;
    skin::CPngButton button;
    button.Create(host.Hwnd(), RECT{100, 100, 304, 166}, L"installButton", kButtonStyle, 0, 2000,
                  skin::kPictureQuickInstall);
    for (const Step& step : steps) {
        EXPECT_EQ(SendMessageW(button.Hwnd(), step.message, 0, MAKELPARAM(5, 5)), 0);
        // Runs the queue before the count is read, so a notification that was posted rather than
        // sent is included.
        skintest::PumpMessages();
        EXPECT_EQ(button.FrameIndex(), step.frame) << "after message " << step.message;
        ASSERT_EQ(host.clicks.size(), step.clicks) << "after message " << step.message;
    }
    for (const HostWindow::Click& click : host.clicks) {
        EXPECT_EQ(click.wParam, 0u);
        EXPECT_EQ(click.lParam, 2000);
    }
}

// A picture that cannot be loaded must not stop the control: both frames still exist at full size,
// filled with the key, and a release still reports the id.
TEST(CPngButton, AMissingPictureLeavesTwoWhiteFramesAndStillClicks) {
    HostWindow host;
    skin::CPngButton button;
    button.Create(host.Hwnd(), RECT{0, 0, 30, 20}, L"PngButton", kButtonStyle, 0, 2002, 203);
    for (int frame = 0; frame < 2; ++frame) {
        const Pixels pixels(button.Frame(frame).Dc(), 30, 20);
        for (int y = 0; y < 20; ++y)
            for (int x = 0; x < 30; ++x) ASSERT_EQ(pixels.At(x, y), skintest::kWhite);
    }
    SendMessageW(button.Hwnd(), WM_LBUTTONUP, 0, 0);
    skintest::PumpMessages();
    ASSERT_EQ(host.clicks.size(), 1u);
    EXPECT_EQ(host.clicks[0].lParam, 2002);
}

TEST(CCheckButton, SeventeenPixelsHighShowsTheBoxAtRowsOneToThirteen) {
    HostWindow host;
    skin::CCheckButton box;
    ASSERT_NE(box.Create(host.Hwnd(), RECT{20, 300, 140, 317}, L"checkButton", kButtonStyle, 0, 2004, L"我已阅读并同意"),
              nullptr);
    // Frame 1 is the checked look, and a new box starts with it.
    EXPECT_EQ(box.FrameIndex(), 1) << "checked after creation";
    winui::Image check;
    skin::LoadSkinImage(check, skin::kPictureCheck);
    for (int frame = 0; frame < 2; ++frame) {
        const Pixels look(box.Frame(frame).Dc(), 120, 17);
        for (int y = 0; y < 17; ++y) {
            for (int x = 0; x < skin::CCheckButton::kLabelLeft; ++x) {
                // The box covers x 0 to 12 and y 1 to 13. The gap up to kLabelLeft and the rows
                // above and below must stay white.
                const bool inBox = x < 13 && y >= 1 && y <= 13;
                // Row 1 of the control shows picture row 0, hence y - 1, and the checked box
                // starts 13 columns into the strip. Opaque white is not nudged here, unlike in the
                // image buttons, and the match is exact.
                const Rgb want = inBox ? skintest::OverWhite(skintest::PictureAt(check, x + 13 * frame, y - 1), false)
                                       : skintest::kWhite;
                ASSERT_EQ(look.At(x, y), want) << "frame " << frame << " at " << x << "," << y;
            }
        }
        // Rows are scanned from the top, so the first non-white pixel gives the label's top row.
        // It stays -1 when nothing was drawn, which the lower bound below catches.
        int labelTop = -1, labelPixels = 0;
        for (int y = 0; y < 17; ++y) {
            for (int x = skin::CCheckButton::kLabelLeft; x < 120; ++x) {
                if (look.At(x, y) == skintest::kWhite) continue;
                ++labelPixels;
                if (labelTop < 0) labelTop = y;
            }
        }
        EXPECT_GT(labelPixels, 40) << "frame " << frame << ": no label drawn";
        EXPECT_GE(labelTop, 0);
        EXPECT_LE(labelTop, 4) << "the label starts at row 0, its glyphs just below";
    }
}

TEST(CCheckButton, EveryReleaseTogglesAndNotifies) {
    HostWindow host;
    skin::CCheckButton box;
    box.Create(host.Hwnd(), RECT{20, 300, 140, 317}, L"autorun", kButtonStyle, 0, 2010, L"开机启动");
    // The box starts at 1, so three releases give 0, 1, 0, the press leaves 0 and the fourth
    // release gives 1.
    const int expected[] = {0, 1, 0, 0, 1};
    const UINT messages[] = {WM_LBUTTONUP, WM_LBUTTONUP, WM_LBUTTONUP, WM_LBUTTONDOWN, WM_LBUTTONUP};
    size_t releases = 0;
    for (size_t i = 0; i < 5; ++i) {
        SendMessageW(box.Hwnd(), messages[i], 0, 0);
        skintest::PumpMessages();
        releases += messages[i] == WM_LBUTTONUP;
        EXPECT_EQ(box.FrameIndex(), expected[i]) << "step " << i;
        ASSERT_EQ(host.clicks.size(), releases) << "step " << i;
        // back() has an element even at the press step: the first step is a release, and the
        // assertion above has confirmed its click.
        EXPECT_EQ(host.clicks.back().lParam, 2010);
    }
}

// What a mouse message leaves on the screen: the control's area is marked red first, so only
// what the handler itself draws can make the link appear.
Pixels ScreenAfter(HWND control, UINT message) {
    const WindowDc screen(control);
    // The area matches the 60 by 20 link this helper is used with; a control of another size would
    // be covered or read only in part.
    const RECT all = {0, 0, 60, 20};
    const Brush red(CreateSolidBrush(RGB(255, 0, 0)));
    // Drawing straight to the DC does not invalidate the window, so the red itself brings no paint
    // message that would cover it again.
    FillRect(screen.Get(), &all, red.Get());
    SendMessageW(control, message, 0, 0);
    skintest::PumpMessages();
    return Pixels(screen.Get(), 60, 20);
}

TEST(CTextButton, DrawsTheGreenLinkOnWhiteAndPressAndReleaseLookTheSame) {
    HostWindow host;
    skin::CTextButton link;
    link.Create(host.Hwnd(), RECT{300, 320, 360, 340}, L"protocol", WS_CHILD | WS_VISIBLE | SS_NOTIFY, 0, 2006);
    const Pixels look(link.Look().Dc(), 60, 20);
    int green = 0;
    for (int y = 0; y < 20; ++y)
        for (int x = 0; x < 60; ++x) {
            const Rgb p = look.At(x, y);
            // Green must lead both red and blue by more than 20, which leaves out white, grey and
            // faint edge pixels.
            green += p.g > p.r + 20 && p.g > p.b + 20;
        }
    EXPECT_GT(green, 20) << "no link-coloured text";
    EXPECT_EQ(look.At(59, 19), skintest::kWhite);
    // The text is drawn where the look is not the white key; elsewhere the ground stays.
    for (const UINT message : {UINT(WM_LBUTTONDOWN), UINT(WM_LBUTTONUP)}) {
        const Pixels shown = ScreenAfter(link.Hwnd(), message);
        for (int y = 0; y < 20; ++y)
            for (int x = 0; x < 60; ++x) {
                const Rgb want = look.At(x, y) == skintest::kWhite ? Rgb{255, 0, 0} : look.At(x, y);
                ASSERT_EQ(shown.At(x, y), want) << "after message " << message << " at " << x << "," << y;
            }
    }
    // One press and one release were sent to the link, so a single click shows that the press does
    // not notify.
    ASSERT_EQ(host.clicks.size(), 1u);
    EXPECT_EQ(host.clicks[0].lParam, 2006);
}

}  // namespace
