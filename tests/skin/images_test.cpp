// The picture controls, the percentage and the progress bar drawing.
#include <gtest/gtest.h>

#include "base/handles.h"
#include "skin/BackgroundCache.h"
#include "skin/CAlphaImage.h"
#include "skin/CNormalImage.h"
#include "skin/CPercentStatic.h"
#include "skin/ProgressBar.h"
#include "skin/SkinIds.h"
#include "skin/SkinImage.h"
#include "skin/SkinStyle.h"
#include "skin/Surface.h"
#include "test_support.h"

using skintest::HostWindow;
using skintest::Pixels;
using skintest::Rgb;

namespace {

// Drops the alpha so the result compares directly with a pixel read back from a surface. For a
// partly transparent picture this is the stored colour, not what blending would show.
Rgb GroundAt(const winui::Image& ground, int x, int y) {
    const skintest::Rgba pixel = skintest::PictureAt(ground, x, y);
    return Rgb{pixel.r, pixel.g, pixel.b};
}

TEST(CAlphaImage, BlendsThePictureOverTheWindowPicturesOwnPixels) {
    HostWindow host;
    skin::CAlphaImage logo;
    // 250 - 30 = 220 and 55 - 20 = 35, the logo's own size, so picture pixel (x, y) lands on
    // control pixel (x, y) with no scaling.
    const RECT rect = {30, 20, 250, 55};
    ASSERT_NE(logo.Create(host.Hwnd(), rect, L"LOGO", WS_CHILD | WS_VISIBLE, 0, skin::kIdImage, skin::kPictureLogo),
              nullptr);
    winui::Image ground, picture;
    skin::LoadSkinImage(ground, skin::kPictureWindow);
    skin::LoadSkinImage(picture, skin::kPictureLogo);
    const Pixels look(logo.Look().Dc(), 220, 35);
    int groundShows = 0;
    for (int y = 0; y < 35; ++y) {
        for (int x = 0; x < 220; ++x) {
            const skintest::Rgba p = skintest::PictureAt(picture, x, y);
            // The control sits at (30, 20), so its pixel (0, 0) covers pixel (30, 20) of the
            // window picture. The expected ground comes from that picture, not from the colour the
            // host paints.
            const Rgb under = GroundAt(ground, rect.left + x, rect.top + y);
            // Both products are divided and truncated separately. Colour 200 with alpha 128 over
            // ground 240 gives 200 * 128 / 255 = 100 plus 240 * 127 / 255 = 119, so 219, where the
            // exact sum is about 219.9.
            const Rgb want = {p.r * p.a / 255 + under.r * (255 - p.a) / 255, p.g * p.a / 255 + under.g * (255 - p.a) / 255,
                              p.b * p.a / 255 + under.b * (255 - p.a) / 255};
            // The two truncations together lose less than 2, hence the tolerance of 2 per
            // comparison.
            ASSERT_TRUE(skintest::Near(look.At(x, y), want, 2)) << x << "," << y << ": " << look.At(x, y) << " want " << want;
            if (p.a == 0) {
                ++groundShows;
                // With alpha 0 there is nothing to round, so the ground must come through exactly.
                ASSERT_EQ(look.At(x, y), under);
            }
        }
    }
    // Without a fully transparent pixel in the picture the exact check above would be skipped
    // silently.
    EXPECT_GT(groundShows, 0);
}

TEST(CAlphaImage, AMissingPictureShowsTheGroundOnly) {
    HostWindow host;
    skin::CAlphaImage image;
    const RECT rect = {0, 0, 40, 20};  // over the window picture's top-left border
    // 224 is an id with no picture behind it, as the LoadSkinImage tests check, so there is
    // nothing to blend and the comparison below can be exact.
    image.Create(host.Hwnd(), rect, L"NOTICE", WS_CHILD | WS_VISIBLE, 0, skin::kIdImage, 224);
    winui::Image ground;
    skin::LoadSkinImage(ground, skin::kPictureWindow);
    const Pixels look(image.Look().Dc(), 40, 20);
    for (int y = 0; y < 20; ++y)
        for (int x = 0; x < 40; ++x) ASSERT_EQ(look.At(x, y), GroundAt(ground, x, y)) << x << "," << y;
}

TEST(CNormalImage, HoldsThePictureOnWhite) {
    HostWindow host;
    skin::CNormalImage cap;
    // Create gets no picture id here; SetImage supplies it afterwards together with the size. The
    // window can stay hidden because the test reads the control's own surface, not the screen.
    cap.Create(host.Hwnd(), RECT{519, 341, 524, 354}, L"progress", WS_CHILD, 0, skin::kIdImage);
    cap.SetImage(skin::kPictureBarEnd, 5, 13);
    winui::Image picture;
    skin::LoadSkinImage(picture, skin::kPictureBarEnd);
    const Pixels look(cap.Look().Dc(), 5, 13);
    for (int y = 0; y < 13; ++y)
        for (int x = 0; x < 5; ++x) ASSERT_EQ(look.At(x, y), GroundAt(picture, x, y)) << x << "," << y;
}

// The percentage as it must look: the ground under the control and the number at x alone.
void ExpectedPercent(HDC reference, const winui::Image& ground, const RECT& rect, const wchar_t* text, int x,
                     skin::Surface& out) {
    const int width = rect.right - rect.left, height = rect.bottom - rect.top;
    out.Create(reference, width, height);
    // Copies the part of the window picture that lies under the control, starting at the control's
    // corner in window coordinates.
    ground.BitBlt(out.Dc(), 0, 0, width, height, rect.left, rect.top);
    const Font font(skin::CreateSkinFont(skin::kFontDigits));
    // A font must not be deleted while it is selected into a DC. Being declared after the font,
    // the selection ends first.
    const SelectedObject selected(out.Dc(), font.Get());
    // The default opaque mode would fill the box behind the digits with the background colour and
    // hide the ground there.
    SetBkMode(out.Dc(), TRANSPARENT);
    SetTextColor(out.Dc(), skin::kProgressText);
    TextOutW(out.Dc(), x, 0, text, lstrlenW(text));
}

TEST(CPercentStatic, DrawsEachNumberAtItsPlaceWithNoTraceOfALongerOne) {
    struct Case {
        int value;
        const wchar_t* text;
        int x;
    };
    const Case cases[] = {{100, L"100", 0}, {5, L"5", 40}, {42, L"42", 20}, {100, L"100", 0}, {5, L"5", 40}};
    HostWindow host;
    skin::CPercentStatic percent;
    const RECT rect = {25, 262, 110, 302};
    ASSERT_NE(percent.Create(host.Hwnd(), rect, L"percentStatic", WS_CHILD | WS_VISIBLE, 0, 0), nullptr);
    // The ground under the number: the window picture with the progress texts' plate on it.
    winui::Image ground;
    skin::LoadSkinImage(ground, skin::kPictureWindow);
    skin::DrawProgressTextGround(ground.GetDC());
    GdiFlush();  // the pixels are read from the picture's bits below
    const WindowDc reference(percent.Hwnd());
    for (const Case& c : cases) {
        percent.SetPercent(c.value);
        EXPECT_STREQ(percent.Text(), c.text);
        EXPECT_EQ(skin::PercentTextX(c.value), c.x);
        skin::Surface expected;
        ExpectedPercent(reference.Get(), ground, rect, c.text, c.x, expected);
        const Pixels got(percent.Look().Dc(), 85, 40), want(expected.Dc(), 85, 40);
        int drawn = 0;
        for (int y = 0; y < 40; ++y) {
            for (int x = 0; x < 85; ++x) {
                ASSERT_EQ(got.At(x, y), want.At(x, y)) << c.value << " at " << x << "," << y;
                const Rgb under = GroundAt(ground, rect.left + x, rect.top + y);
                if (x < c.x) {
                    ASSERT_EQ(got.At(x, y), under) << c.value << ": drawn left of " << c.x;
                }
                drawn += got.At(x, y) != under;
            }
        }
        EXPECT_GT(drawn, 20) << c.value << ": no number drawn";
    }
}

TEST(PercentTextX, OneDigitAtFortyTwoAtTwentyMoreAtZero) {
    // The place depends on the count of digits without the sign: -10 has three characters but
    // still goes to 20, like 10. The pairs sit on both sides of the steps at 10 and 100.
    const int values[][2] = {{0, 40}, {9, 40}, {-9, 40}, {10, 20}, {99, 20}, {-10, 20}, {-99, 20},
                             {100, 0}, {-100, 0}, {1234567, 0}};
    for (const auto& v : values) EXPECT_EQ(skin::PercentTextX(v[0]), v[1]) << v[0];
}

TEST(CPercentStatic, ANumberTooLongIsCutToSevenCharacters) {
    HostWindow host;
    skin::CPercentStatic percent;
    percent.Create(host.Hwnd(), RECT{25, 262, 110, 302}, L"percentStatic", WS_CHILD | WS_VISIBLE, 0, 0);
    // The text would be nine characters long. The minus sign counts towards the seven, so six
    // digits remain.
    percent.SetPercent(-12345678);
    EXPECT_STREQ(percent.Text(), L"-123456");
}

TEST(ProgressBar, FillWidthAndHeadAroundFiveHundred) {
    // The columns are the head's x, the fill width and whether the head shows. Up to 500 the width
    // is x - 31, so 500 gives 469; from 501 on it is fixed at 490 and the head is gone.
    const int cases[][3] = {{31, 0, 1}, {32, 1, 1}, {200, 169, 1}, {500, 469, 1}, {501, 490, 0}, {520, 490, 0}};
    for (const auto& c : cases) {
        EXPECT_EQ(skin::BarFillWidth(c[0]), c[1]) << c[0];
        EXPECT_EQ(skin::BarShowsHead(c[0]), c[2] == 1) << c[0];
    }
}

// Draws the bar onto a magenta window-sized surface and looks at row after row of it.
TEST(ProgressBar, DrawsFillAndHeadBelowFiveHundredAndTheFullBarAbove) {
    HostWindow host;
    const WindowDc reference(host.Hwnd());
    skin::ProgressBar bar;
    ASSERT_TRUE(bar.Create(reference.Get()));
    winui::Image fill, heads[3];
    skin::LoadSkinImage(fill, skin::kPictureBarFill);
    // Relies on the head pictures having consecutive ids, in frame order.
    for (int i = 0; i < 3; ++i) skin::LoadSkinImage(heads[i], skin::kPictureBarHead0 + i);
    const Rgb magenta = {255, 0, 255};

    struct Case {
        int headX, frame;
    };
    // 31 leaves no fill at all, 500 is the last position with a head, and 501 and 530 pass a frame
    // that must not be drawn.
    for (const Case c : {Case{200, 1}, Case{31, 0}, Case{500, 2}, Case{501, 0}, Case{530, 1}}) {
        skin::Surface canvas;
        canvas.Create(reference.Get(), 550, 400);
        canvas.SolidFill(RGB(255, 0, 255));
        bar.Draw(canvas.Dc(), c.headX, c.frame);
        // Reads only the strip from y = 335 to 354, so the bar's top at 341 becomes row 6, with
        // spare rows above and below it.
        const Pixels out(canvas.Dc(), 550, 20, 0, 335);
        const bool head = c.headX <= 500;
        // The full bar ends before 521, which is 31 + 490.
        const int fillEnd = head ? c.headX : 521;
        for (int row = 0; row < 13; ++row) {
            const int y = 341 - 335 + row;
            EXPECT_EQ(out.At(30, y), magenta) << c.headX;
            // The fill picture is one pixel wide, so its column 0 gives the colour for the whole
            // row.
            for (int x = 31; x < fillEnd; ++x) ASSERT_EQ(out.At(x, y), GroundAt(fill, 0, row)) << c.headX << " x " << x;
            if (head) {
                for (int x = 0; x < 20; ++x)
                    ASSERT_EQ(out.At(c.headX + x, y), GroundAt(heads[c.frame], x, row)) << c.headX << " x " << x;
            }
            // The first column right of the drawing: 220 for a head at 200, and 521 for the full
            // bar.
            const int after = head ? c.headX + 20 : 521;
            EXPECT_EQ(out.At(after, y), magenta) << c.headX << " row " << row;
        }
        EXPECT_EQ(out.At(100, 341 - 335 - 1), magenta) << "above the bar";
        EXPECT_EQ(out.At(100, 341 - 335 + 13), magenta) << "below the bar";
    }
}

}  // namespace
