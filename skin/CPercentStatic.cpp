#include "skin/CPercentStatic.h"

#include <cwchar>

#include "skin/AccessibleControl.h"
#include "skin/BackgroundCache.h"
#include "skin/ControlSupport.h"
#include "skin/SkinIds.h"
#include "skin/SkinImage.h"
#include "skin/SkinStyle.h"
#include "winui/MessageMap.h"

namespace skin {

int PercentTextX(int value) {
    if (value >= -9 && value <= 9) return 40;
    if (value >= -99 && value <= 99) return 20;
    return 0;
}

CPercentStatic::~CPercentStatic() { ReleaseLook(); }

void CPercentStatic::ReleaseLook() {
    // The font leaves the surface before either goes.
    fontSelection_.reset();
    font_.Reset();
    surface_.Destroy();
    ground_.Destroy();
}

void CPercentStatic::SetPercent(int value) {
    // Eleven characters would not fit: a longer number is cut to the seven that do. (The system's
    // formatter keeps the C runtime's printf family, about 30 KB, out of the program.)
    wchar_t number[16];
    wsprintfW(number, L"%d", value);
    const bool changed = lstrcmpW(text_, number) != 0;
    lstrcpynW(text_, number, sizeof(text_) / sizeof(text_[0]));
    // A reader is told of a new value, not of every tick that shows the same one again.
    if (changed && Hwnd()) NotifyAccessibleEvent(EVENT_OBJECT_VALUECHANGE, Hwnd());
    if (!surface_.Dc()) return;
    ground_.BitBlt(surface_.Dc(), 0, 0, width_, height_, rectInParent_.left, rectInParent_.top);
    TextOutW(surface_.Dc(), PercentTextX(value), 0, text_, lstrlenW(text_));
    PaintSurface(Hwnd(), paint_, surface_, false);
}

bool CPercentStatic::ProcessWindowMessage(UINT message, WPARAM wParam, LPARAM lParam, LRESULT& result) {
    using Entries = winui::MessageEntries<CPercentStatic>;
    static const winui::MessageEntry<CPercentStatic> kMap[] = {
        Entries::Create<&CPercentStatic::OnCreate>(),
        Entries::Plain<WM_PAINT, &CPercentStatic::OnPaint>(),
        Entries::Plain<WM_DESTROY, &CPercentStatic::OnDestroy>(),
    };
    return winui::DispatchMessageMap(this, kMap, message, wParam, lParam, result) ||
           AnswerAccessibility(message, wParam, lParam, result);
}

// The number and the status line painted beside it, read as one progress bar.
bool CPercentStatic::AnswerAccessibility(UINT message, WPARAM wParam, LPARAM lParam, LRESULT& result) {
    if (message == kMsgAccessibleState) {
        result = STATE_SYSTEM_READONLY | STATE_SYSTEM_FOCUSABLE | (GetFocus() == Hwnd() ? STATE_SYSTEM_FOCUSED : 0);
        return true;
    }
    if (message != WM_GETOBJECT) return false;
    wchar_t value[sizeof(text_) / sizeof(text_[0]) + 1];
    lstrcpynW(value, text_, sizeof(text_) / sizeof(text_[0]));
    lstrcatW(value, L"%");
    result = AnswerGetObject(Hwnd(), wParam, lParam, AccessibleInfo{L"", ROLE_SYSTEM_PROGRESSBAR, value, kProgressStatusText});
    return result != 0;
}

bool CPercentStatic::OnCreate(const CREATESTRUCTW&) {
    const WindowDc windowDc(Hwnd());
    const SIZE size = ClientSize(Hwnd());
    width_ = size.cx;
    height_ = size.cy;
    rectInParent_ = RectInParent(Hwnd());
    surface_.Create(windowDc.Get(), width_, height_);
    LoadSkinImage(ground_, kPictureWindow);
    // Kept open for the control's life: every SetPercent copies from it. The control lies on the
    // progress window's text plate, which goes onto its copy of the window picture.
    if (const HDC groundDc = ground_.GetDC()) DrawProgressTextGround(groundDc);
    font_.Reset(CreateSkinFont(kFontDigits));
    if (surface_.Dc()) {
        fontSelection_.reset(new SelectedObject(surface_.Dc(), font_.Get()));
        SetBkMode(surface_.Dc(), TRANSPARENT);
        SetTextColor(surface_.Dc(), kProgressText);
    }
    return false;  // the static control still sets itself up
}

bool CPercentStatic::OnPaint() {
    PaintSurface(Hwnd(), paint_, surface_, false);
    return true;
}

bool CPercentStatic::OnDestroy() {
    ReleaseLook();
    return false;  // the static control still cleans up
}

}  // namespace skin
