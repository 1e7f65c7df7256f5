// The moving part of the progress bar: the green fill up to the head, and the head picture
// (three frames that take turns). The track and the start cap are part of the window ground.
#pragma once

#include <windows.h>

#include "skin/Surface.h"

namespace skin {

constexpr int kBarLeft = 31;
constexpr int kBarTop = 341;
constexpr int kBarHeight = 13;
constexpr int kBarFullWidth = 490;
constexpr int kBarHeadWidth = 20;
// Past this head position the bar is drawn full, without a head.
constexpr int kBarHeadLast = 500;

// Width of the fill for a head at `headX`; the head itself shows only up to kBarHeadLast.
int BarFillWidth(int headX);
bool BarShowsHead(int headX);

class ProgressBar : NonCopyable {
public:
    // Composes the head frames (kPictureBarHead0 to kPictureBarHead2) and the fill column
    // (kPictureBarFill).
    bool Create(HDC reference);
    // Draws the bar for a head at `headX` showing head frame `headFrame` (0 to 2) onto `dc`.
    void Draw(HDC dc, int headX, int headFrame) const;

private:
    Surface heads_[3];
    Surface fill_;
};

}  // namespace skin
