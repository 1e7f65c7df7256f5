/*
 * Shows a push button from a picture strip that holds two looks side by side. Create cuts the
 * strip into two surfaces and prepares mouse tracking; hover and leave messages then choose the
 * look, and a completed press notifies the parent. The picture id also selects the caption
 * reported to assistive technology, as the visible text is part of the picture.
 */
#include "skin/CPngButton.h"

#include "skin/ControlSupport.h"
#include "skin/SkinIds.h"
#include "skin/SkinImage.h"
#include "skin/SkinStyle.h"
#include "winui/MessageMap.h"

namespace skin {

namespace {

// Pairs a strip with its wording. The text is a literal, so a pointer to it stays valid for the
// whole run.
struct Caption {
    int pictureId;
    const wchar_t* text;
};

// The text each strip shows (it is part of the picture), for assistive technology.
constexpr Caption kCaptions[] = {
    {kPictureQuickInstall, L"一键安装"}, {kPictureCustomLink, L"自定义安装"}, {kPictureMinimise, L"最小化"},
    {kPictureClose, L"关闭"},           {kPictureChangePath, L"更改路径"},   {kPictureNext, L"下一步"},
    {kPictureBack, L"返回"},            {kPictureCancelInstall, L"取消安装"}, {kPictureContinue, L"继续安装"},
    {kPictureYes, L"是"},               {kPictureNo, L"否"},                 {kPictureOk, L"确定"},
};

const wchar_t* CaptionOf(int pictureId) {
    for (const Caption& caption : kCaptions)
        if (caption.pictureId == pictureId) return caption.text;
    // A picture outside the table gets an empty caption, never null.
    return L"";
}

}  // namespace

HWND CPngButton::Create(HWND parent, const RECT& rect, const wchar_t* name, DWORD style, DWORD exStyle,
                        UINT controlId, int imageId) {
    const HWND window = CreateControl(parent, rect, name, style, exStyle, controlId,
                                      reinterpret_cast<void*>(static_cast<INT_PTR>(imageId)));
    if (!window) return nullptr;
    imageId_ = imageId;
    controlId_ = controlId;
    width_ = rect.right - rect.left;
    height_ = rect.bottom - rect.top;
    // Reads the id and sizes stored just above, so it can't run sooner.
    Compose();
    tracking_.cbSize = sizeof(tracking_);
    // One request covers both events: hover brings in the second look and leave restores the
    // first.
    tracking_.dwFlags = TME_HOVER | TME_LEAVE;
    tracking_.hwndTrack = window;
    // In milliseconds, so the hover look appears almost as soon as the pointer rests.
    tracking_.dwHoverTime = 1;
    frameIndex_ = 0;
    return window;
}

void CPngButton::Compose() {
    const WindowDc windowDc(Hwnd());
    for (Surface& frame : frames_) {
        frame.Create(windowDc.Get(), width_, height_);
        // The white ground is what remains if the picture can't be loaded.
        frame.SolidFill(kWhiteKey);
    }
    winui::Image picture;
    LoadSkinImage(picture, imageId_);
    if (picture.IsNull()) return;
    PremultiplyAlpha(picture, true);
    picture.AlphaBlend(frames_[0].Dc(), 0, 0, width_, height_, 0, 0);
    // The second look starts one button width into the strip: for a button 80 wide it covers
    // source x 80 to 159.
    picture.AlphaBlend(frames_[1].Dc(), 0, 0, width_, height_, width_, 0);
}

void CPngButton::Paint() { PaintLook(paint_, frames_[frameIndex_]); }

// Paints at once instead of waiting for WM_PAINT, so the look follows the pointer without delay.
void CPngButton::ShowFrame(int index) {
    frameIndex_ = index;
    Paint();
}

bool CPngButton::ProcessWindowMessage(UINT message, WPARAM wParam, LPARAM lParam, LRESULT& result) {
    using Entries = winui::MessageEntries<CPngButton>;
    static const winui::MessageEntry<CPngButton> kMap[] = {
        Entries::Plain<WM_PAINT, &CPngButton::OnPaint>(),
        Entries::Mouse<WM_MOUSEMOVE, &CPngButton::OnMouseMove>(),
        Entries::Plain<WM_MOUSEHOVER, &CPngButton::OnMouseHover>(),
        Entries::Plain<WM_MOUSELEAVE, &CPngButton::OnMouseLeave>(),
        Entries::Mouse<WM_LBUTTONDOWN, &CPngButton::OnLButtonDown>(),
        Entries::Mouse<WM_LBUTTONUP, &CPngButton::OnLButtonUp>(),
    };
    return winui::DispatchMessageMap(this, kMap, message, wParam, lParam, result) ||
           ProcessCommonMessage(message, wParam, lParam, result);
}

// Notifies without touching the look, unlike a mouse release, which also chooses a frame.
void CPngButton::Click() { NotifyClick(Hwnd(), controlId_); }

AccessibleInfo CPngButton::Accessible() const { return AccessibleInfo{CaptionOf(imageId_), ROLE_SYSTEM_PUSHBUTTON}; }

bool CPngButton::OnPaint() {
    Paint();
    return true;
}

bool CPngButton::OnMouseMove(UINT, POINT) {
    SetHandCursor();
    // Windows drops a tracking request once its event has been delivered, so each move asks again;
    // otherwise a second visit would bring neither hover nor leave.
    TrackMouseEvent(&tracking_);
    return true;
}

bool CPngButton::OnMouseHover() {
    ShowFrame(1);
    return true;
}

bool CPngButton::OnMouseLeave() {
    ShowFrame(0);
    return true;
}

bool CPngButton::OnLButtonDown(UINT, POINT) {
    // The resting look doubles as the pressed look, so a click shows as hover, rest, hover.
    ShowFrame(0);
    BeginPress(Hwnd());
    return true;
}

bool CPngButton::OnLButtonUp(UINT, POINT at) {
    if (!EndPress(Hwnd(), at)) {
        ShowFrame(0);  // released elsewhere: the pointer is no longer over the button
        return true;
    }
    // The pointer is still over the button, so the hover look returns before the parent reacts to
    // the click.
    ShowFrame(1);
    NotifyClick(Hwnd(), controlId_);
    return true;
}

}  // namespace skin
