#include "wizard/CFinishDlg.h"

#include <cstdlib>

#include "engine/build_settings.h"
#include "engine/edition.h"
#include "engine/install_settings.h"
#include "engine/process_launch.h"
#include "skin/AccessibleWindow.h"
#include "skin/SkinIds.h"
#include "skin/SkinWindow.h"
#include "winui/MessageMap.h"
#include "winui/WindowCentering.h"

namespace {

constexpr UINT kFadeInMs = 20;
constexpr UINT kFadeOutMs = 66;

}  // namespace

CFinishDlg::CFinishDlg() : fader_(skin::kFinishFade) {}

INT_PTR CFinishDlg::Show(HWND owner) { return DoModal(owner, skin::kTemplateFinish); }

bool CFinishDlg::ProcessWindowMessage(UINT message, WPARAM wParam, LPARAM lParam, LRESULT& result) {
    static const winui::MessageEntry<CFinishDlg> kMap[] = {
        {WM_GETOBJECT, &CFinishDlg::OnGetObject},
        {WM_ERASEBKGND, &CFinishDlg::OnEraseBkgnd},
        {WM_SHOWWINDOW, &CFinishDlg::OnShowWindow},
        {WM_INITDIALOG, &CFinishDlg::OnInitDialog},
        {WM_TIMER, &CFinishDlg::OnTimer},
    };
    return winui::DispatchMessageMap(this, kMap, message, wParam, lParam, result);
}

LRESULT CFinishDlg::OnEraseBkgnd(WPARAM wParam, LPARAM, bool&) {
    background_.CopyTo(reinterpret_cast<HDC>(wParam));
    return 1;
}

LRESULT CFinishDlg::OnShowWindow(WPARAM, LPARAM, bool&) {
    fader_.Start(Hwnd(), skin::kTimerFadeIn, kFadeInMs);
    return 0;
}

LRESULT CFinishDlg::OnInitDialog(WPARAM, LPARAM, bool&) {
    const HWND window = Hwnd();
    skin::SetWindowSize(window, 306, 93);
    skin::AddLayeredStyle(window);
    winui::CenterWindow(window);  // over its owner, or the work area when the owner is hidden
    skin::ApplyRegion(window, skin::FinishRegionPoints());
    skin::BuildPictureGround(background_, window, skin::kPictureFinish);
    skin::SetWindowIcons(window);
    return TRUE;
}

LRESULT CFinishDlg::OnTimer(WPARAM id, LPARAM, bool&) {
    const HWND window = Hwnd();
    if (id == skin::kTimerFadeIn && fader_.TickIn(window, skin::kTimerFadeIn)) {
        fader_.Start(window, skin::kTimerFadeOut, kFadeOutMs);
    } else if (id == skin::kTimerFadeOut && fader_.TickOut(window, skin::kTimerFadeOut)) {
        ShowWindow(window, SW_HIDE);
        if (gInstallSettings.launchAfterInstall) LaunchInstalledProgram(kProductProgram.text);
        std::exit(0);
    }
    return 0;
}

// A window without a title is named for assistive technology with the product's title.
LRESULT CFinishDlg::OnGetObject(WPARAM wParam, LPARAM lParam, bool& handled) {
    const LRESULT answer = skin::AnswerWindowGetObject(Hwnd(), wParam, lParam, kBuildSettings.appTitle);
    handled = answer != 0;
    return answer;
}
