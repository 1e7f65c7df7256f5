#include "wizard/CCommonDlg.h"

#include "engine/build_settings.h"
#include "skin/AccessibleWindow.h"
#include "skin/SkinIds.h"
#include "skin/SkinStyle.h"
#include "skin/SkinWindow.h"
#include "winui/MessageMap.h"
#include "winui/WindowCentering.h"
#include "wizard/wizard_messages.h"

namespace {

constexpr int kLabelId = 1001;
constexpr DWORD kButtonStyle = WS_CHILD | WS_VISIBLE | SS_NOTIFY;

}  // namespace

INT_PTR CCommonDlg::Show(HWND owner) {
    owner_ = owner;
    return DoModal(owner, skin::kTemplateMessage);
}

bool CCommonDlg::ProcessWindowMessage(UINT message, WPARAM wParam, LPARAM lParam, LRESULT& result) {
    static const winui::MessageEntry<CCommonDlg> kMap[] = {
        {WM_GETOBJECT, &CCommonDlg::OnGetObject},
        {WM_ERASEBKGND, &CCommonDlg::OnEraseBkgnd},         {WM_INITDIALOG, &CCommonDlg::OnInitDialog},
        {WM_CTLCOLORSTATIC, &CCommonDlg::OnCtlColorStatic}, {WM_LBUTTONDOWN, &CCommonDlg::OnLButtonDown},
        {WM_LBUTTONUP, &CCommonDlg::OnLButtonUp},           {WM_DESTROY, &CCommonDlg::OnDestroy},
    };
    return winui::DispatchMessageMap(this, kMap, message, wParam, lParam, result);
}

LRESULT CCommonDlg::OnEraseBkgnd(WPARAM wParam, LPARAM, bool&) {
    background_.CopyTo(reinterpret_cast<HDC>(wParam));
    return 1;
}

LRESULT CCommonDlg::OnInitDialog(WPARAM, LPARAM, bool&) {
    const HWND dialog = Hwnd();
    skin::SetWindowSize(dialog, 300, 150);
    winui::CenterWindow(dialog, owner_);
    skin::ApplyRegion(dialog, skin::DialogRegionPoints());
    skin::BuildPictureGround(background_, dialog, skin::kPictureDialog);

    const HWND label = CreateWindowExW(0, L"STATIC", text_, WS_CHILD | WS_VISIBLE | SS_CENTER, 30, 25, 240,
                                       65, dialog, reinterpret_cast<HMENU>(static_cast<INT_PTR>(kLabelId)),
                                       GetModuleHandleW(nullptr), nullptr);
    if (type_ == kMessageYesNo) {
        first_.Create(dialog, RECT{70, 100, 142, 126}, L"continue", kButtonStyle, 0, 1, skin::kPictureYes);
        second_.Create(dialog, RECT{160, 100, 232, 126}, L"quit", kButtonStyle, 0, 2, skin::kPictureNo);
    } else {
        first_.Create(dialog, RECT{114, 100, 186, 126}, L"continue", kButtonStyle, 0, 1, skin::kPictureOk);
    }
    labelFont_.Reset(skin::CreateSkinFont(skin::kFontQuestion));
    SendMessageW(label, WM_SETFONT, reinterpret_cast<WPARAM>(labelFont_.Get()), TRUE);
    SetPropW(dialog, kMessageDialogProperty, dialog);
    return TRUE;
}

LRESULT CCommonDlg::OnCtlColorStatic(WPARAM wParam, LPARAM lParam, bool&) {
    const HDC dc = reinterpret_cast<HDC>(wParam);
    SetBkMode(dc, TRANSPARENT);
    if (GetDlgCtrlID(reinterpret_cast<HWND>(lParam)) == kLabelId) SetTextColor(dc, skin::kQuestionText);
    return reinterpret_cast<LRESULT>(GetStockObject(HOLLOW_BRUSH));
}

LRESULT CCommonDlg::OnLButtonDown(WPARAM, LPARAM lParam, bool& handled) {
    skin::BeginDrag(Hwnd(), lParam);
    handled = false;
    return 0;
}

LRESULT CCommonDlg::OnLButtonUp(WPARAM wParam, LPARAM lParam, bool&) {
    if (wParam != 0) return 0;
    if (lParam == 1) EndDialog(kAnswerYes);
    if (lParam == 2) EndDialog(kAnswerNo);
    return 0;
}

LRESULT CCommonDlg::OnDestroy(WPARAM, LPARAM, bool& handled) {
    RemovePropW(Hwnd(), kMessageDialogProperty);
    handled = false;
    return 0;
}

// A window without a title is named for assistive technology with the product's title.
LRESULT CCommonDlg::OnGetObject(WPARAM wParam, LPARAM lParam, bool& handled) {
    const LRESULT answer = skin::AnswerWindowGetObject(Hwnd(), wParam, lParam, kBuildSettings.appTitle);
    handled = answer != 0;
    return answer;
}
