#include "skin/SkinWindow.h"

#include "base/handles.h"
#include "skin/SkinIds.h"
#include "winui/Module.h"

namespace skin {

// For 300x150 with cuts of 2 and 3 the points run (0,2), (2,0), (298,0), (300,2), (300,147),
// (297,150), (3,150), (0,147).
RegionPoints CutCornerPoints(int width, int height, int top, int bottom) {
    return RegionPoints{{{0, top},
                         {top, 0},
                         {width - top, 0},
                         {width, top},
                         {width, height - bottom},
                         {width - bottom, height},
                         {bottom, height},
                         {0, height - bottom}}};
}

RegionPoints DialogRegionPoints() { return CutCornerPoints(300, 150, 2, 3); }

RegionPoints FinishRegionPoints() { return CutCornerPoints(306, 93, 2, 2); }

bool ApplyRegion(HWND window, const RegionPoints& points) {
    Region region(CreatePolygonRgn(points.data(), static_cast<int>(points.size()), WINDING));
    // Ownership passes to the window only when SetWindowRgn succeeds; on failure the handle stays
    // with the local Region.
    if (!region || !SetWindowRgn(window, region.Get(), FALSE)) return false;
    region.Release();  // the window owns it now
    return true;
}

void SetWindowSize(HWND window, int width, int height) { MoveWindow(window, 0, 0, width, height, TRUE); }

void AddLayeredStyle(HWND window) {
    const LONG_PTR exStyle = GetWindowLongPtrW(window, GWL_EXSTYLE);
    // Layered attributes such as the fade's alpha need this style; the other extended style bits
    // are kept.
    if (!(exStyle & WS_EX_LAYERED)) SetWindowLongPtrW(window, GWL_EXSTYLE, exStyle | WS_EX_LAYERED);
}

void AddTaskbarButton(HWND window) {
    const LONG_PTR style = GetWindowLongPtrW(window, GWL_EXSTYLE);
    if (!(style & WS_EX_APPWINDOW)) SetWindowLongPtrW(window, GWL_EXSTYLE, style | WS_EX_APPWINDOW);
}

void SetWindowIcons(HWND window) {
    // Shared icons belong to the system, so the many windows of a run do not each leak a pair.
    const HINSTANCE module = winui::Module::Instance();
    const HANDLE big = LoadImageW(module, MAKEINTRESOURCEW(kIconId), IMAGE_ICON, GetSystemMetrics(SM_CXICON),
                                  GetSystemMetrics(SM_CYICON), LR_DEFAULTCOLOR | LR_SHARED);
    SendMessageW(window, WM_SETICON, ICON_BIG, reinterpret_cast<LPARAM>(big));
    const HANDLE smallIcon = LoadImageW(module, MAKEINTRESOURCEW(kIconId), IMAGE_ICON, GetSystemMetrics(SM_CXSMICON),
                                    GetSystemMetrics(SM_CYSMICON), LR_DEFAULTCOLOR | LR_SHARED);
    SendMessageW(window, WM_SETICON, ICON_SMALL, reinterpret_cast<LPARAM>(smallIcon));
}

void SetWindowTitle(HWND window, const char* title) {
    wchar_t wide[260] = {};
    // The buffer holds 259 characters and the terminator. A title that does not fit makes the
    // conversion fail, and the window then gets an empty title instead of a partly converted one.
    if (!MultiByteToWideChar(936, 0, title, -1, wide, 260)) wide[0] = 0;
    SetWindowTextW(window, wide);
}

void BeginDrag(HWND window, LPARAM pressPosition) {
    // A press reported on the caption makes the default window procedure start its move loop, even
    // though the window draws no caption there.
    PostMessageW(window, WM_NCLBUTTONDOWN, HTCAPTION, pressPosition);
}

void BeginDrag(HWND window, POINT pressPosition) { BeginDrag(window, MAKELPARAM(pressPosition.x, pressPosition.y)); }

void SetTabOrder(HWND dialog, std::initializer_list<HWND> controls) {
    // The dialog manager's tab order is the children's z-order, first to last.
    HWND previous = HWND_TOP;
    for (const HWND control : controls) {
        // Null handles and windows that are not direct children are skipped without breaking the
        // chain: for A, null, B the control B is placed right behind A.
        if (!control || GetParent(control) != dialog) continue;
        SetWindowLongPtrW(control, GWL_STYLE, GetWindowLongPtrW(control, GWL_STYLE) | WS_TABSTOP);
        SetWindowPos(control, previous, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE | SWP_NOREDRAW);
        previous = control;
    }
}

void FocusOnOpen(HWND dialog, HWND control) {
    // Posted: a dialog whose initialisation answers TRUE puts the focus on its first tab stop
    // after the initialisation; this comes later and wins.
    PostMessageW(dialog, WM_NEXTDLGCTL, reinterpret_cast<WPARAM>(control), TRUE);
}

void PressFocusedControl(HWND dialog) {
    const HWND focus = GetFocus();
    // GetFocus sees only the calling thread's focus, and IsChild is false for the dialog itself.
    // The message is sent, so the control's Click has run before this returns.
    if (focus && IsChild(dialog, focus)) SendMessageW(focus, kMsgPressControl, 0, 0);
}

}  // namespace skin
