/*
 * Asks whether to give up the install and returns the choice as the modal result. Initialisation
 * draws the ground and creates two picture buttons; a click arrives through the message map with
 * the button's id, and OnClick turns it into the result.
 */
#include "wizard/CQuitDlg.h"

#include "engine/build_settings.h"
#include "engine/process_launch.h"
#include "skin/ControlSupport.h"
#include "skin/SkinIds.h"
#include "skin/SkinWindow.h"
#include "winui/MessageMap.h"

namespace {

constexpr DWORD kButtonStyle = WS_CHILD | WS_VISIBLE | SS_NOTIFY;

}  // namespace

INT_PTR CQuitDlg::Show(HWND owner) { return ShowModal(owner, skin::kTemplateCancelConfirm); }

bool CQuitDlg::ProcessWindowMessage(UINT message, WPARAM wParam, LPARAM lParam, LRESULT& result) {
    using Entries = winui::MessageEntries<CQuitDlg>;
    static const winui::MessageEntry<CQuitDlg> kMap[] = {
        Entries::InitDialog<&CQuitDlg::OnInitDialog>(),
        skin::ClickEntry<CQuitDlg, &CQuitDlg::OnClick>(),
    };
    return winui::DispatchMessageMap(this, kMap, message, wParam, lParam, result) ||
           ProcessSharedMessage(message, wParam, lParam, result);
}

bool CQuitDlg::OnInitDialog() {
    const HWND dialog = Hwnd();
    SetUpSmallDialog();
    skin::BuildCancelGround(ground_, dialog);
    // The ids 1 and 2 are what OnClick tests. They equal the result constants, but OnClick maps
    // one to the other, so a result can change without its button's id.
    continue_.Create(dialog, RECT{70, 80, 142, 106}, L"continue", kButtonStyle, 0, 1, skin::kPictureContinue);
    quit_.Create(dialog, RECT{160, 80, 232, 106}, L"quit", kButtonStyle, 0, 2, skin::kPictureCancelInstall);
    return true;
}

bool CQuitDlg::OnClick(UINT controlId) {
    if (controlId == 1) EndDialog(kQuitContinue);
    if (controlId == 2) {
        // The report call comes before EndDialog, so it has returned by the time the caller of
        // Show sees the answer.
        ReportInstallEvent(kBuildSettings.cancelInstallReport);
        EndDialog(kQuitConfirmed);
    }
    return true;
}
