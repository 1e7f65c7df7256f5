/*
 * Builds the parts the large windows share and runs their fades. A window's own map comes first
 * and passes what it leaves to ProcessSharedMessage, which tries the entries here and then those
 * of SkinnedDialog. StartFade gives each fade a timer id, and OnTimer picks by that id what
 * follows the last tick. The close button and WM_CLOSE both lead to AskToCancel, where a confirmed
 * cancel starts the fade that ends the process.
 */
#include "wizard/SkinnedMainDlg.h"

#include <cstdlib>

#include "skin/ControlSupport.h"
#include "skin/SkinIds.h"
#include "skin/SkinWindow.h"
#include "winui/MessageMap.h"
#include "winui/WindowCentering.h"
#include "wizard/CQuitDlg.h"
#include "wizard/progress_observers.h"
#include "wizard/wizard_messages.h"

namespace {

// A static control tells its parent about clicks only with SS_NOTIFY; the logo is created without
// it.
constexpr DWORD kButtonStyle = WS_CHILD | WS_VISIBLE | SS_NOTIFY;

}  // namespace

SkinnedMainDlg::SkinnedMainDlg() : fader_(skin::kWindowFade) {}

bool SkinnedMainDlg::ProcessSharedMessage(UINT message, WPARAM wParam, LPARAM lParam, LRESULT& result) {
    using Entries = winui::MessageEntries<SkinnedMainDlg>;
    static const winui::MessageEntry<SkinnedMainDlg> kMap[] = {
        Entries::Timer<&SkinnedMainDlg::OnTimer>(),
        Entries::ShowWindow<&SkinnedMainDlg::OnShowWindow>(),
        Entries::Plain<WM_CLOSE, &SkinnedMainDlg::OnClose>(),
        skin::ClickEntry<SkinnedMainDlg, &SkinnedMainDlg::OnClick>(),
    };
    // The first map that handles the message ends the search, so an entry above takes precedence
    // over one for the same message in SkinnedDialog.
    return winui::DispatchMessageMap(this, kMap, message, wParam, lParam, result) ||
           SkinnedDialog::ProcessSharedMessage(message, wParam, lParam, result);
}

void SkinnedMainDlg::SetUpWindow(HWND reference, const char* title) {
    const HWND window = Hwnd();
    skin::SetWindowSize(window, 550, 400);
    skin::AddLayeredStyle(window);
    // Centring depends on the final size, so the resize has to come first.
    winui::CenterWindow(window, reference);
    if (title) skin::SetWindowTitle(window, title);
    skin::SetWindowIcons(window);
}

void SkinnedMainDlg::CreateLogo() {
    logo_.Create(Hwnd(), RECT{13, 13, 233, 48}, L"LOGO", WS_CHILD | WS_VISIBLE, 0, skin::kIdImage,
                 skin::kPictureLogo);
}

void SkinnedMainDlg::CreateCaptionButtons(const wchar_t* closeName) {
    minimise_.Create(Hwnd(), RECT{480, 13, 510, 33}, L"minisizeButton", kButtonStyle, 0, skin::kIdMinimise,
                     skin::kPictureMinimise);
    close_.Create(Hwnd(), RECT{510, 13, 540, 33}, closeName, kButtonStyle, 0, skin::kIdClose, skin::kPictureClose);
}

void SkinnedMainDlg::StartFade(UINT_PTR timerId) { fader_.Start(Hwnd(), timerId, 1); }

void SkinnedMainDlg::AskToCancel() {
    CQuitDlg quit;
    // Any other answer leaves the window as it was. After a confirmation the observers are told
    // before the fade starts, since its last tick exits the process.
    if (quit.Show(CancelOwner()) != kQuitConfirmed) return;
    NotifyProgressObservers(kProgressCancelled);
    StartFade(skin::kTimerFadeOutExit);
}

// The fade switch: one tick of the fade each timer drives, then the timer's end action.
bool SkinnedMainDlg::OnTimer(UINT_PTR id) {
    const HWND window = Hwnd();
    switch (id) {
        case skin::kTimerFadeIn:
            if (fader_.TickIn(window, id)) OnFadedIn();
            return true;
        case skin::kTimerFadeOut:
            if (fader_.TickOut(window, id)) OnFadedOut();
            return true;
        case skin::kTimerFadeOutHide:
            if (fader_.TickOut(window, id)) ShowWindow(window, SW_HIDE);
            return true;
        case skin::kTimerFadeOutExit:
            // std::exit does not unwind the stack: destructors of local objects in the calling
            // functions do not run.
            if (fader_.TickOut(window, id)) std::exit(0);
            return true;
        case skin::kTimerFadeOutEndDialog:
            // Ends the modal loop, which is how the code that showed the window learns of the way
            // back.
            if (fader_.TickOut(window, id)) EndDialog(kBackResult);
            return true;
        default:
            return false;
    }
}

// Every show, also the one a hide sends, starts the fade-in afresh.
bool SkinnedMainDlg::OnShowWindow(BOOL, UINT) {
    StartFade(skin::kTimerFadeIn);
    return true;
}

bool SkinnedMainDlg::OnClose() {
    AskToCancel();
    // Reporting the message as handled keeps the default processing away from it, also when the
    // user declines.
    return true;
}

bool SkinnedMainDlg::OnClick(UINT controlId) {
    switch (controlId) {
        case skin::kIdMinimise:
            ShowWindow(Hwnd(), SW_MINIMIZE);
            return true;
        case skin::kIdClose:
            AskToCancel();
            return true;
        default:
            return false;
    }
}
