/*
 * Draws a fixed text once into an off-screen surface when the control is created and answers later
 * paints by copying that surface. Mouse messages go through the map here first; what it declines
 * falls to the base class's shared handling of focus, Space and accessibility. Pointer and
 * keyboard clicks both end in the same notification to the parent.
 */
#include "skin/CTextButton.h"

#include "skin/ControlSupport.h"
#include "skin/SkinStyle.h"
#include "winui/MessageMap.h"

namespace skin {

namespace {
constexpr wchar_t kAgreementText[] = L"许可协议";
}

HWND CTextButton::Create(HWND parent, const RECT& rect, const wchar_t* name, DWORD style, DWORD exStyle,
                         UINT controlId, void* param) {
    const HWND window = CreateControl(parent, rect, name, style, exStyle, controlId, param);
    if (!window) return nullptr;
    controlId_ = controlId;
    const SIZE size = ClientSize(window);
    width_ = size.cx;
    height_ = size.cy;
    Compose();
    return window;
}

// The surface starts as solid white key. A new DC's text background is white as well, so the cells
// around the glyphs also drop out of the keyed copy. The selection is declared after the font and
// so ends before the font is destroyed.
void CTextButton::Compose() {
    const WindowDc windowDc(Hwnd());
    surface_.Create(windowDc.Get(), width_, height_);
    surface_.SolidFill(kWhiteKey);
    const Font font(CreateSkinFont(kFontSmall));
    const SelectedObject selected(surface_.Dc(), font.Get());
    SetTextColor(surface_.Dc(), kLinkText);
    TextOutW(surface_.Dc(), 0, 0, kAgreementText, lstrlenW(kAgreementText));
}

void CTextButton::Paint() { PaintLook(paint_, surface_); }

bool CTextButton::ProcessWindowMessage(UINT message, WPARAM wParam, LPARAM lParam, LRESULT& result) {
    using Entries = winui::MessageEntries<CTextButton>;
    static const winui::MessageEntry<CTextButton> kMap[] = {
        Entries::Plain<WM_PAINT, &CTextButton::OnPaint>(),
        Entries::Mouse<WM_MOUSEMOVE, &CTextButton::OnMouseMove>(),
        Entries::Mouse<WM_LBUTTONDOWN, &CTextButton::OnLButtonDown>(),
        Entries::Mouse<WM_LBUTTONUP, &CTextButton::OnLButtonUp>(),
    };
    return winui::DispatchMessageMap(this, kMap, message, wParam, lParam, result) ||
           ProcessCommonMessage(message, wParam, lParam, result);
}

void CTextButton::Click() {
    Paint();
    NotifyClick(Hwnd(), controlId_);
}

AccessibleInfo CTextButton::Accessible() const { return AccessibleInfo{kAgreementText, ROLE_SYSTEM_LINK}; }

bool CTextButton::OnPaint() {
    Paint();
    return true;
}

bool CTextButton::OnMouseMove(UINT, POINT) {
    SetHandCursor();
    return true;
}

bool CTextButton::OnLButtonDown(UINT, POINT) {
    Paint();
    BeginPress(Hwnd());
    return true;
}

bool CTextButton::OnLButtonUp(UINT, POINT at) {
    Paint();
    // EndPress runs on every release, so the capture is given up even when the pointer has left
    // the control.
    if (EndPress(Hwnd(), at)) NotifyClick(Hwnd(), controlId_);
    return true;
}

}  // namespace skin
