/*
 * Composes the fill column and head frames into surfaces once, then draws them for whatever head
 * position the caller passes.
 */
#include "skin/ProgressBar.h"

#include "skin/SkinIds.h"
#include "skin/SkinImage.h"

namespace skin {

// A head at 31 gives width 0 and one at 500 gives 469; from 501 on the width jumps to the full
// 490.
int BarFillWidth(int headX) { return BarShowsHead(headX) ? headX - kBarLeft : kBarFullWidth; }

bool BarShowsHead(int headX) { return headX <= kBarHeadLast; }

static bool ComposePicture(Surface& surface, HDC reference, int pictureId, int width, int height) {
    if (!surface.Create(reference, width, height)) return false;
    winui::Image picture;
    LoadSkinImage(picture, pictureId);
    return picture.AlphaBlend(surface.Dc(), 0, 0, width, height, 0, 0);
}

bool ProgressBar::Create(HDC reference) {
    const int headPictures[3] = {kPictureBarHead0, kPictureBarHead1, kPictureBarHead2};
    bool ok = ComposePicture(fill_, reference, kPictureBarFill, 1, kBarHeight);
    for (int i = 0; i < 3; ++i) {
        // Composing stands before "&& ok", so one failed picture does not keep the later heads
        // from being prepared.
        ok = ComposePicture(heads_[i], reference, headPictures[i], kBarHeadWidth, kBarHeight) && ok;
    }
    return ok;
}

void ProgressBar::Draw(HDC dc, int headX, int headFrame) const {
    StretchColumn(fill_, dc, kBarLeft, kBarTop, BarFillWidth(headX));
    // The double modulo brings negative frames into range as well: -1 becomes 2.
    if (BarShowsHead(headX)) heads_[((headFrame % 3) + 3) % 3].CopyTo(dc, headX, kBarTop);
}

}  // namespace skin
