// Loading and preparing the skin pictures.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>

#include "skin/SkinIds.h"
#include "skin/SkinImage.h"
#include "test_support.h"

using skintest::PictureAt;

namespace {

// One pixel before and after the call, with the white nudge on or off.
struct PremultiplyCase {
    BYTE in[4];  // blue, green, red, alpha
    bool nudge;
    BYTE out[4];
};

// Blue 100 with alpha 127 gives 12700 / 255 = 49.8 and is stored as 49. The nudge lowers only
// blue, from 255 to 254, and only where the result is white at full alpha: half-transparent white
// comes out as 128 in all four bytes and is left so.
TEST(PremultiplyPixels, TruncatesEachColourAndNudgesOnlyPureWhite) {
    const PremultiplyCase cases[] = {
        {{255, 255, 255, 255}, true, {254, 255, 255, 255}},   // opaque white stays visible through the key
        {{255, 255, 255, 255}, false, {255, 255, 255, 255}},
        {{200, 100, 50, 0}, true, {0, 0, 0, 0}},               // fully transparent becomes black
        {{255, 255, 255, 128}, true, {128, 128, 128, 128}},    // 255 * 128 / 255
        {{100, 200, 255, 127}, false, {49, 99, 127, 127}},     // truncated, not rounded
        {{254, 255, 255, 255}, true, {254, 255, 255, 255}},    // already off-white: untouched
        {{255, 254, 255, 255}, true, {255, 254, 255, 255}},
        {{10, 20, 30, 255}, true, {10, 20, 30, 255}},
    };
    for (const PremultiplyCase& c : cases) {
        // The call works in place, so it gets a copy and the case keeps its input for the failure
        // message.
        BYTE pixel[4] = {c.in[0], c.in[1], c.in[2], c.in[3]};
        skin::PremultiplyPixels(pixel, 1, 1, 4, c.nudge);
        for (int i = 0; i < 4; ++i) {
            // A BYTE would be printed as a character, hence the conversions to int.
            EXPECT_EQ(pixel[i], c.out[i]) << "byte " << i << " of (" << int(c.in[0]) << ", " << int(c.in[1]) << ", "
                                          << int(c.in[2]) << ", " << int(c.in[3]) << ") nudge " << c.nudge;
        }
    }
}

TEST(PremultiplyPixels, WalksRowsByPitchAndLeavesThePaddingAlone) {
    // Two rows of one pixel, each row padded to 8 bytes.
    BYTE rows[16] = {255, 255, 255, 255, 7, 7, 7, 7, 100, 100, 100, 0, 9, 9, 9, 9};
    // The second pixel starts at byte 8. Stepping by the pixel width instead would reach byte 4,
    // turn the padding's colour bytes into 0 (7 * 7 / 255) and leave the real second pixel at 100.
    skin::PremultiplyPixels(rows, 1, 2, 8, true);
    const BYTE expected[16] = {254, 255, 255, 255, 7, 7, 7, 7, 0, 0, 0, 0, 9, 9, 9, 9};
    for (int i = 0; i < 16; ++i) EXPECT_EQ(rows[i], expected[i]) << "byte " << i;
}

struct DecodedForm {
    int id;
    int width, height, bitsPerPixel;
    bool alpha;
};

// Covers opaque pictures, which stay at 24 bits, and pictures with transparency, which become 32
// bits with the alpha flag set, even when the source has a palette.
TEST(LoadSkinImage, DecodesEachKindIntoItsForm) {
    const DecodedForm forms[] = {
        {skin::kPictureWindow, 550, 400, 24, false},  {skin::kPictureLogo, 220, 35, 32, true},
        {skin::kPictureCheck, 26, 13, 24, false},     {skin::kPictureBarFill, 1, 13, 24, false},
        {skin::kPictureWelcomeText, 240, 73, 32, true},  // palette with transparent entries
        {skin::kPictureQuickInstall, 408, 66, 32, true},
    };
    for (const DecodedForm& form : forms) {
        winui::Image image;
        EXPECT_EQ(skin::LoadSkinImage(image, form.id), 1) << form.id;
        ASSERT_FALSE(image.IsNull()) << form.id;
        EXPECT_EQ(image.Width(), form.width) << form.id;
        EXPECT_EQ(image.Height(), form.height) << form.id;
        EXPECT_EQ(image.BitsPerPixel(), form.bitsPerPixel) << form.id;
        EXPECT_EQ(image.HasAlpha(), form.alpha) << form.id;
        // Rows are padded to whole 4-byte units: 26 pixels of 24 bits fill 78 bytes, and (624 +
        // 31) / 32 * 4 gives 80. The one-pixel-wide fill still takes 4 bytes a row.
        EXPECT_EQ(image.Pitch(), (form.width * form.bitsPerPixel + 31) / 32 * 4) << form.id;
    }
}

TEST(LoadSkinImage, RowsStartAtBitsPlusRowTimesPitch) {
    winui::Image ground;
    skin::LoadSkinImage(ground, skin::kPictureWindow);
    ASSERT_FALSE(ground.IsNull());
    // The 1-pixel green border all round, a light ground inside it.
    for (const POINT edge : {POINT{0, 0}, POINT{549, 0}, POINT{0, 399}, POINT{549, 399}, POINT{275, 399}}) {
        const skintest::Rgba pixel = PictureAt(ground, edge.x, edge.y);
        // Green has to lead red and blue by more than 40, which a grey or white pixel cannot do.
        EXPECT_GT(pixel.g, pixel.r + 40) << edge.x << "," << edge.y;
        EXPECT_GT(pixel.g, pixel.b + 40) << edge.x << "," << edge.y;
    }
    // One column to the left or one row down is already green border, so an offset slip in either
    // of those directions fails here. Taking the smallest of the three colours demands that all of
    // them are light.
    const skintest::Rgba inside = PictureAt(ground, 1, 398);
    EXPECT_GE(std::min({inside.r, inside.g, inside.b}), 230);
}

TEST(LoadSkinImage, MissingIdReturnsZeroAndLeavesTheImageEmpty) {
    for (const int missing : {203, 204, 224, 199, 4000}) {
        winui::Image image;
        // A good picture goes in first, so the failed load has something to clear; an image that
        // was empty from the start would prove nothing.
        skin::LoadSkinImage(image, skin::kPictureLogo);
        ASSERT_FALSE(image.IsNull());
        EXPECT_EQ(skin::LoadSkinImage(image, missing), 0) << missing;
        EXPECT_TRUE(image.IsNull()) << missing;
        EXPECT_EQ(image.Bits(), nullptr);
        EXPECT_EQ(image.Width(), 0);
        EXPECT_EQ(image.Height(), 0);
        EXPECT_FALSE(image.HasAlpha());
    }
}

TEST(LoadSkinImage, ReloadingReleasesTheOldPicture) {
    winui::Image image;
    skin::LoadSkinImage(image, skin::kPictureLogo);
    // Only the raw handle value is kept; the image still owns the bitmap.
    const HBITMAP first = image.Handle();
    ASSERT_NE(first, nullptr);
    // Shows that the handle names a live bitmap now, which gives the zero type at the end its
    // meaning.
    ASSERT_EQ(GetObjectType(first), static_cast<DWORD>(OBJ_BITMAP));
    skin::LoadSkinImage(image, skin::kPictureCheck);
    EXPECT_EQ(image.Width(), 26);
    EXPECT_NE(image.Handle(), nullptr);
    // GetObjectType returns 0 for a handle that is no longer valid.
    EXPECT_EQ(GetObjectType(first), 0u) << "the first bitmap is still alive";
}

TEST(LoadSkinImage, StartsGdiplusOnDemandAndStopsWithTheLastImage) {
    // The counts are for the whole process, so an image still alive elsewhere, such as a static
    // one, would break this test.
    ASSERT_EQ(winui::Image::LiveCount(), 0);
    EXPECT_FALSE(winui::Image::GdiplusRunning());
    // The second round shows that GDI+ can be started again after it has been stopped.
    for (int round = 0; round < 2; ++round) {
        {
            winui::Image first;
            // Constructing an image is not enough to start GDI+; the first load does it.
            EXPECT_FALSE(winui::Image::GdiplusRunning()) << "started before any decode";
            skin::LoadSkinImage(first, skin::kPictureLogo);
            EXPECT_TRUE(winui::Image::GdiplusRunning());
            {
                winui::Image second;
                skin::LoadSkinImage(second, skin::kPictureCheck);
                EXPECT_EQ(winui::Image::LiveCount(), 2);
            }
            // The inner image is gone but the outer one still lives, so GDI+ must keep running.
            EXPECT_TRUE(winui::Image::GdiplusRunning()) << "stopped while an image lives";
            EXPECT_FALSE(first.IsNull());
        }
        EXPECT_EQ(winui::Image::LiveCount(), 0);
        EXPECT_FALSE(winui::Image::GdiplusRunning()) << "round " << round;
    }
}

TEST(PremultiplyAlpha, ReworksALoadedPictureInPlaceAndSkipsPicturesWithoutAlpha) {
    // Three separate loads of one picture: the first stays as the reference, the others are
    // reworked with and without the nudge.
    winui::Image raw, nudged, plain;
    skin::LoadSkinImage(raw, skin::kPictureQuickInstall);
    skin::LoadSkinImage(nudged, skin::kPictureQuickInstall);
    skin::LoadSkinImage(plain, skin::kPictureQuickInstall);
    skin::PremultiplyAlpha(nudged, true);
    skin::PremultiplyAlpha(plain, false);
    int opaqueWhite = 0, transparent = 0;
    for (int y = 0; y < raw.Height(); ++y) {
        for (int x = 0; x < raw.Width(); ++x) {
            const skintest::Rgba before = PictureAt(raw, x, y);
            const skintest::Rgba withNudge = PictureAt(nudged, x, y);
            const skintest::Rgba without = PictureAt(plain, x, y);
            ASSERT_EQ(without.r, before.r * before.a / 255);
            ASSERT_EQ(without.b, before.b * before.a / 255);
            // The raw picture decides which pixels count as opaque white, since the reworked ones
            // no longer all show it.
            if (before.a == 255 && before.r == 255 && before.g == 255 && before.b == 255) {
                ++opaqueWhite;
                ASSERT_EQ(withNudge.b, 254);
                ASSERT_EQ(without.b, 255);
            }
            if (before.a == 0) {
                ++transparent;
                // A sum of 0 means that all three colours are 0, whatever colour was stored under
                // the transparency.
                ASSERT_EQ(withNudge.r + withNudge.g + withNudge.b, 0);
            }
        }
    }
    // Both counts guard against a picture without such pixels, for which the checks in the loop
    // would pass unused.
    EXPECT_GT(opaqueWhite, 0) << "the picture has no opaque white to test with";
    EXPECT_GT(transparent, 0);

    winui::Image check, untouched;
    skin::LoadSkinImage(check, skin::kPictureCheck);
    skin::LoadSkinImage(untouched, skin::kPictureCheck);
    skin::PremultiplyAlpha(check, true);
    // Pitch times height covers the padding as well, so a picture without alpha must stay the same
    // byte for byte, even with the nudge asked for.
    EXPECT_EQ(0, memcmp(check.Bits(), untouched.Bits(), static_cast<size_t>(check.Pitch()) * check.Height()));
}

}  // namespace
