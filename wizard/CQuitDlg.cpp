#include "wizard/CQuitDlg.h"

#include "engine/build_settings.h"
#include "engine/process_launch.h"
#include "skin/AccessibleWindow.h"
#include "skin/SkinIds.h"
#include "skin/SkinWindow.h"
#include "winui/MessageMap.h"
#include "winui/WindowCentering.h"

namespace {

constexpr DWORD kButtonStyle = WS_CHILD | WS_VISIBLE | SS_NOTIFY;

}  // namespace

INT_PTR CQuitDlg::Show(HWND owner) {
    owner_ = owner;
    return DoModal(owner, skin::kTemplateCancelConfirm);
}

bool CQuitDlg::ProcessWindowMessage(UINT message, WPARAM wParam, LPARAM lParam, LRESULT& result) {
    static const winui::MessageEntry<CQuitDlg> kMap[] = {
        {WM_GETOBJECT, &CQuitDlg::OnGetObject},
        {WM_ERASEBKGND, &CQuitDlg::OnEraseBkgnd},
        {WM_INITDIALOG, &CQuitDlg::OnInitDialog},
        {WM_LBUTTONDOWN, &CQuitDlg::OnLButtonDown},
        {WM_LBUTTONUP, &CQuitDlg::OnLButtonUp},
    };
    return winui::DispatchMessageMap(this, kMap, message, wParam, lParam, result);
}

LRESULT CQuitDlg::OnEraseBkgnd(WPARAM wParam, LPARAM, bool&) {
    background_.CopyTo(reinterpret_cast<HDC>(wParam));
    return 1;
}

LRESULT CQuitDlg::OnInitDialog(WPARAM, LPARAM, bool&) {
    const HWND dialog = Hwnd();
    skin::SetWindowSize(dialog, 300, 150);
    winui::CenterWindow(dialog, owner_);
    skin::ApplyRegion(dialog, skin::DialogRegionPoints());
    skin::BuildCancelGround(background_, dialog);
    continue_.Create(dialog, RECT{70, 80, 142, 106}, L"continue", kButtonStyle, 0, 1, skin::kPictureContinue);
    quit_.Create(dialog, RECT{160, 80, 232, 106}, L"quit", kButtonStyle, 0, 2, skin::kPictureCancelInstall);
    return TRUE;
}

LRESULT CQuitDlg::OnLButtonDown(WPARAM, LPARAM lParam, bool& handled) {
    skin::BeginDrag(Hwnd(), lParam);
    handled = false;
    return 0;
}

LRESULT CQuitDlg::OnLButtonUp(WPARAM wParam, LPARAM lParam, bool&) {
    if (wParam != 0) return 0;
    if (lParam == 1) EndDialog(kQuitContinue);
    if (lParam == 2) {
        ReportInstallEvent(kBuildSettings.cancelInstallReport);
        EndDialog(kQuitConfirmed);
    }
    return 0;
}

// A window without a title is named for assistive technology with the product's title.
LRESULT CQuitDlg::OnGetObject(WPARAM wParam, LPARAM lParam, bool& handled) {
    const LRESULT answer = skin::AnswerWindowGetObject(Hwnd(), wParam, lParam, kBuildSettings.appTitle);
    handled = answer != 0;
    return answer;
}
