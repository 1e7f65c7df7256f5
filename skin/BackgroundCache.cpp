/*
 * Composes window grounds into a cache's memory surface, and draws the welcome window's changing
 * texts straight onto the caller's DC. A builder puts the base picture down first and then lays
 * plates and labels over it. The builders for the large windows return early once the cache is
 * marked, so every erase may call them. They mark it even when the picture could not be loaded, so
 * a failed load is not repeated on each erase.
 */
#include "skin/BackgroundCache.h"

#include "skin/SkinIds.h"
#include "skin/SkinImage.h"
#include "skin/SkinStyle.h"
#include "winui/Image.h"

namespace skin {

namespace {

// DT_VCENTER takes effect only together with DT_SINGLELINE.
constexpr UINT kWelcomeFormat = DT_SINGLELINE | DT_VCENTER | DT_CENTER;

// Loads `pictureId`, sizes the cache to it and draws it at (0, 0). False when there is no
// picture: the cache then stays empty and draws nothing.
bool StartFromPicture(BackgroundCache& cache, HDC reference, int pictureId) {
    winui::Image picture;
    LoadSkinImage(picture, pictureId);
    // The size is read only once the picture is known to exist. The transparent mode set next
    // stays with the surface, and the labels drawn later rely on it.
    if (picture.IsNull() || !cache.Ground().Create(reference, picture.Width(), picture.Height())) return false;
    SetBkMode(cache.Ground().Dc(), TRANSPARENT);
    picture.Draw(cache.Ground().Dc(), 0, 0);
    return true;
}

// Per-pixel alpha blending expects colours already multiplied by their alpha, so the freshly
// loaded picture is converted before it is drawn.
void BlendPremultiplied(HDC dc, int pictureId, int x, int y) {
    winui::Image picture;
    LoadSkinImage(picture, pictureId);
    PremultiplyAlpha(picture, false);
    picture.AlphaBlend(dc, x, y, picture.Width(), picture.Height(), 0, 0);
}

}  // namespace

void DrawProgressTextGround(HDC windowDc) {
    BlendPremultiplied(windowDc, kPictureProgressTextGround, kProgressTextGroundX, kProgressTextGroundY);
}

namespace {

void TextWithFont(HDC dc, int height, COLORREF colour, int x, int y, const wchar_t* text) {
    const Font font(CreateSkinFont(height));
    // Declared after the font, so it is destroyed first and the font has left the DC before it is
    // deleted.
    const SelectedObject selected(dc, font.Get());
    SetTextColor(dc, colour);
    TextOutW(dc, x, y, text, lstrlenW(text));
}

void BoxedText(HDC dc, const Font& font, COLORREF colour, RECT box, const wchar_t* text) {
    if (!text) return;
    const SelectedObject selected(dc, font.Get());
    SetTextColor(dc, colour);
    DrawTextW(dc, text, -1, &box, kWelcomeFormat);
}

}  // namespace

RECT WelcomePathBox(SIZE pathSize) {
    // Halving drops an odd pixel: widths 100 and 101 both give 184 to 285, a box 101 wide that
    // holds either.
    return RECT{234 - pathSize.cx / 2, 284, 235 + pathSize.cx / 2, 284 + pathSize.cy};
}

void BuildFirstGround(BackgroundCache& cache, HDC reference) {
    if (cache.Built()) return;
    StartFromPicture(cache, reference, kPictureWindow);
    cache.MarkBuilt();
}

void BuildSecondGround(BackgroundCache& cache, HDC reference) {
    if (cache.Built()) return;
    if (StartFromPicture(cache, reference, kPictureWindow)) {
        const HDC dc = cache.Ground().Dc();
        BlendPremultiplied(dc, kPicturePathBox, 110, 145);
        TextWithFont(dc, kFontLabel, kInstallToText, 50, 150, kInstallToLabel);
    }
    cache.MarkBuilt();
}

void BuildThirdGround(BackgroundCache& cache, HDC reference) {
    if (cache.Built()) return;
    if (StartFromPicture(cache, reference, kPictureWindow)) {
        const HDC dc = cache.Ground().Dc();
        BlendPremultiplied(dc, kPictureTrack, 25, 340);
        winui::Image startCap;
        LoadSkinImage(startCap, kPictureBarStart);
        // The cap lies one pixel inside the track's corner at (25, 340), so it has to follow the
        // track.
        startCap.AlphaBlend(dc, 26, 341, 5, 13, 0, 0);
        DrawProgressTextGround(dc);
        TextWithFont(dc, kFontPercentSign, kProgressText, 85, 275, L"%");
        TextWithFont(dc, kFontStatus, kProgressText, 25, 310, kProgressStatusText);
    }
    cache.MarkBuilt();
}

void DrawWelcomeTexts(HDC dc, const WelcomeTexts& texts) {
    // The DC belongs to the caller, so its mode and colour are put back at the end.
    const int previousMode = SetBkMode(dc, TRANSPARENT);
    const COLORREF previousColour = GetTextColor(dc);
    const Font normal(CreateSkinFont(kFontSmall));
    const Font bold(CreateSkinFont(kFontSmall, true));
    BoxedText(dc, normal, kPathText, WelcomePathBox(texts.displayPathSize), texts.displayPath);
    BoxedText(dc, normal, kPathText, RECT{415, 370, 530, 385}, texts.stockCodeLine);
    BoxedText(dc, bold, kCreditText, RECT{310, 370, 410, 385}, texts.creditLine);
    SetTextColor(dc, previousColour);
    SetBkMode(dc, previousMode);
}

void BuildPictureGround(BackgroundCache& cache, HWND window, int pictureId) {
    const WindowDc windowDc(window);
    StartFromPicture(cache, windowDc.Get(), pictureId);
    cache.MarkBuilt();
}

void BuildCancelGround(BackgroundCache& cache, HWND window) {
    BuildPictureGround(cache, window, kPictureDialog);
    // Without the picture there is no surface to write on, and the question is left out.
    if (cache.Ground().Dc()) {
        TextWithFont(cache.Ground().Dc(), kFontQuestion, kQuestionText, 70, 40, kCancelQuestionText);
    }
}

}  // namespace skin
