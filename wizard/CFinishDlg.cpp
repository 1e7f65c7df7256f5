#include "wizard/CFinishDlg.h"

#include <cstdlib>

#include "engine/build_settings.h"
#include "engine/edition.h"
#include "engine/install_settings.h"
#include "engine/process_launch.h"
#include "skin/SkinIds.h"
#include "skin/SkinWindow.h"
#include "winui/MessageMap.h"
#include "winui/WindowCentering.h"

namespace {

constexpr UINT kFadeInMs = 20;
constexpr UINT kFadeOutMs = 66;

}  // namespace

CFinishDlg::CFinishDlg() : SkinnedDialog(Drag::kNone), fader_(skin::kFinishFade) {}

INT_PTR CFinishDlg::Show(HWND owner) { return DoModal(owner, skin::kTemplateFinish); }

bool CFinishDlg::ProcessWindowMessage(UINT message, WPARAM wParam, LPARAM lParam, LRESULT& result) {
    using Entries = winui::MessageEntries<CFinishDlg>;
    static const winui::MessageEntry<CFinishDlg> kMap[] = {
        Entries::ShowWindow<&CFinishDlg::OnShowWindow>(),
        Entries::InitDialog<&CFinishDlg::OnInitDialog>(),
        Entries::Timer<&CFinishDlg::OnTimer>(),
    };
    return winui::DispatchMessageMap(this, kMap, message, wParam, lParam, result) ||
           ProcessSharedMessage(message, wParam, lParam, result);
}

bool CFinishDlg::OnShowWindow(BOOL, UINT) {
    fader_.Start(Hwnd(), skin::kTimerFadeIn, kFadeInMs);
    NotifyWinEvent(EVENT_SYSTEM_ALERT, Hwnd(), OBJID_CLIENT, CHILDID_SELF);
    return true;
}

bool CFinishDlg::OnInitDialog() {
    const HWND window = Hwnd();
    skin::AddTaskbarButton(window);  // before the size, as on the progress window
    skin::SetWindowSize(window, 306, 93);
    skin::AddLayeredStyle(window);
    winui::CenterWindow(window);  // over its owner, or the work area when the owner is hidden
    skin::ApplyRegion(window, skin::FinishRegionPoints());
    skin::BuildPictureGround(ground_, window, skin::kPictureFinish);
    skin::SetWindowIcons(window);
    return true;
}

bool CFinishDlg::OnTimer(UINT_PTR id) {
    const HWND window = Hwnd();
    if (id == skin::kTimerFadeIn && fader_.TickIn(window, skin::kTimerFadeIn)) {
        fader_.Start(window, skin::kTimerFadeOut, kFadeOutMs);
    } else if (id == skin::kTimerFadeOut && fader_.TickOut(window, skin::kTimerFadeOut)) {
        ShowWindow(window, SW_HIDE);
        if (gInstallSettings.launchAfterInstall) LaunchInstalledProgram(kProductProgram.text);
        // Runs static destructors, but not those of objects on the stack, this dialog's callers
        // included.
        std::exit(0);
    }
    return true;
}
