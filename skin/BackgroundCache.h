// A window's ground, composed once into a memory surface and copied on every erase.
#pragma once

#include <windows.h>

#include "skin/Surface.h"

namespace skin {

class BackgroundCache : NonCopyable {
public:
    bool Built() const { return built_ != 0; }
    void MarkBuilt() { built_ = 1; }
    Surface& Ground() { return surface_; }
    const Surface& Ground() const { return surface_; }
    // Copies the ground to (0, 0) of `dc`; an empty ground draws nothing.
    void CopyTo(HDC dc) const { surface_.CopyTo(dc); }

private:
    Surface surface_;
    int built_ = 0;
};

// The welcome texts drawn over the ground on every erase.
struct WelcomeTexts {
    const wchar_t* displayPath;
    SIZE displayPathSize;  // measured with the 12-pixel face
    const wchar_t* creditLine;
    const wchar_t* stockCodeLine;
};

// The box the display path is centred in: on x = 234.5 whatever its width.
RECT WelcomePathBox(SIZE pathSize);

// The three large windows' grounds, each built once from `reference` (the first erase DC).
void BuildFirstGround(BackgroundCache& cache, HDC reference);
void BuildSecondGround(BackgroundCache& cache, HDC reference);
void BuildThirdGround(BackgroundCache& cache, HDC reference);
// The dark plate under the progress window's percentage, "%" sign and status line, drawn where it
// lies in the window on a context with the window's coordinates: the texts' own light
// green reads on it at more than 4.5:1 (tools/check_skin.sh checks it from the pictures).
constexpr int kProgressTextGroundX = 15, kProgressTextGroundY = 270;
void DrawProgressTextGround(HDC windowDc);
void DrawWelcomeTexts(HDC dc, const WelcomeTexts& texts);

// The small windows' grounds: `pictureId` blended at (0, 0) of a surface compatible with the
// window's DC, built at initialisation.
void BuildPictureGround(BackgroundCache& cache, HWND window, int pictureId);
// The cancel-confirmation ground: the dialog picture (kPictureDialog) with the question.
void BuildCancelGround(BackgroundCache& cache, HWND window);

}  // namespace skin
