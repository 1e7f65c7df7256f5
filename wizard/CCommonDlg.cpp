#include "wizard/CCommonDlg.h"

#include "skin/ControlSupport.h"
#include "skin/SkinIds.h"
#include "skin/SkinStyle.h"
#include "skin/SkinWindow.h"
#include "winui/MessageMap.h"
#include "engine/install_space.h"
#include "wizard/disk_space_text.h"
#include "wizard/wizard_messages.h"

namespace {

constexpr int kLabelId = 1001;
constexpr DWORD kButtonStyle = WS_CHILD | WS_VISIBLE | SS_NOTIFY;

}  // namespace

INT_PTR CCommonDlg::Show(HWND owner) { return ShowModal(owner, skin::kTemplateMessage); }

void CCommonDlg::ShowMessage(const wchar_t* text) {
    // A local object is enough because Show is modal. The answer is dropped: this form has one
    // button.
    CCommonDlg message(text, kMessageOneButton);
    message.Show(GetActiveWindow());
}

void CCommonDlg::ShowDiskSpaceMessage(uint64_t neededBytes) {
    wchar_t text[kDiskSpaceTextUnits];
    if (ComposeDiskSpaceText(MegabytesRoundedUp(neededBytes), text, kDiskSpaceTextUnits)) ShowMessage(text);
}

bool CCommonDlg::ProcessWindowMessage(UINT message, WPARAM wParam, LPARAM lParam, LRESULT& result) {
    using Entries = winui::MessageEntries<CCommonDlg>;
    static const winui::MessageEntry<CCommonDlg> kMap[] = {
        Entries::InitDialog<&CCommonDlg::OnInitDialog>(),
        Entries::CtlColor<WM_CTLCOLORSTATIC, &CCommonDlg::OnCtlColorStatic>(),
        skin::ClickEntry<CCommonDlg, &CCommonDlg::OnClick>(),
        Entries::Plain<WM_DESTROY, &CCommonDlg::OnDestroy>(),
    };
    return winui::DispatchMessageMap(this, kMap, message, wParam, lParam, result) ||
           ProcessSharedMessage(message, wParam, lParam, result);
}

bool CCommonDlg::OnInitDialog() {
    const HWND dialog = Hwnd();
    SetUpSmallDialog();
    skin::BuildPictureGround(ground_, dialog, skin::kPictureDialog);

    const HWND label = CreateWindowExW(0, L"STATIC", text_, WS_CHILD | WS_VISIBLE | SS_CENTER, 30, 25, 240,
                                       65, dialog, reinterpret_cast<HMENU>(static_cast<INT_PTR>(kLabelId)),
                                       GetModuleHandleW(nullptr), nullptr);
    // Every type other than 4 gets the single button. It spans 114 to 186, so its middle is 150,
    // the same as the label's (30 + 240 / 2).
    if (type_ == kMessageYesNo) {
        first_.Create(dialog, RECT{70, 100, 142, 126}, L"continue", kButtonStyle, 0, 1, skin::kPictureYes);
        second_.Create(dialog, RECT{160, 100, 232, 126}, L"quit", kButtonStyle, 0, 2, skin::kPictureNo);
    } else {
        first_.Create(dialog, RECT{114, 100, 186, 126}, L"continue", kButtonStyle, 0, 1, skin::kPictureOk);
    }
    // WM_SETFONT does not hand over ownership, so the font is a member and must last as long as
    // the label uses it.
    labelFont_.Reset(skin::CreateSkinFont(skin::kFontQuestion));
    SendMessageW(label, WM_SETFONT, reinterpret_cast<WPARAM>(labelFont_.Get()), TRUE);
    SetPropW(dialog, kMessageDialogProperty, dialog);
    return true;
}

HBRUSH CCommonDlg::OnCtlColorStatic(HDC dc, HWND control) {
    SetBkMode(dc, TRANSPARENT);
    if (GetDlgCtrlID(control) == kLabelId) SetTextColor(dc, skin::kQuestionText);
    // A hollow brush paints nothing behind the label; with the transparent text mode the picture
    // ground shows through.
    return static_cast<HBRUSH>(GetStockObject(HOLLOW_BRUSH));
}

bool CCommonDlg::OnClick(UINT controlId) {
    // The ids are those given to Create in OnInitDialog; 2 exists only in the two-button form.
    if (controlId == 1) EndDialog(kAnswerYes);
    if (controlId == 2) EndDialog(kAnswerNo);
    return true;
}

bool CCommonDlg::OnDestroy() {
    RemovePropW(Hwnd(), kMessageDialogProperty);
    return false;
}
