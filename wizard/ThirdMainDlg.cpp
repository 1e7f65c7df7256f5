#include "wizard/ThirdMainDlg.h"

#include <cstdlib>

#include "base/code_page.h"
#include "engine/build_settings.h"
#include "engine/install_job.h"
#include "engine/install_outcome.h"
#include "engine/install_settings.h"
#include "skin/SkinIds.h"
#include "skin/SkinWindow.h"
#include "winui/MessageMap.h"
#include "wizard/CCommonDlg.h"
#include "wizard/CFinishDlg.h"
#include "wizard/display_path.h"
#include "wizard/incomplete_install_text.h"
#include "wizard/progress_observers.h"
#include "wizard/wizard_messages.h"

namespace {

constexpr UINT kProgressTickMs = 30;

}  // namespace

ThirdMainDlg::ThirdMainDlg() = default;

ThirdMainDlg::~ThirdMainDlg() = default;

INT_PTR ThirdMainDlg::Show(HWND owner) { return ShowModal(owner, skin::kTemplateProgress); }

bool ThirdMainDlg::ProcessWindowMessage(UINT message, WPARAM wParam, LPARAM lParam, LRESULT& result) {
    using Entries = winui::MessageEntries<ThirdMainDlg>;
    static const winui::MessageEntry<ThirdMainDlg> kMap[] = {
        Entries::Plain<WM_PAINT, &ThirdMainDlg::OnPaint>(),
        Entries::InitDialog<&ThirdMainDlg::OnInitDialog>(),
        Entries::Timer<&ThirdMainDlg::OnTimer>(),
        Entries::Plain<WM_CLOSE, &ThirdMainDlg::OnClose>(),
        Entries::EraseBkgnd<&ThirdMainDlg::EraseBackground>(),
        Entries::Plain<WM_DESTROY, &ThirdMainDlg::OnDestroy>(),
    };
    return winui::DispatchMessageMap(this, kMap, message, wParam, lParam, result) ||
           ProcessSharedMessage(message, wParam, lParam, result);
}

bool ThirdMainDlg::OnPaint() {
    // Validates the update region (erasing the ground first where that is due), then the bar
    // goes on top through the kept context.
    PAINTSTRUCT paint;
    { const PaintScope validate(Hwnd(), paint); }
    DrawBar();
    return true;
}

// The window cannot be closed: the install runs to its end.
bool ThirdMainDlg::OnClose() { return true; }

bool ThirdMainDlg::OnInitDialog() {
    const HWND window = Hwnd();
    // The taskbar button before the window takes its size: whoever finds it by its size sees it whole.
    skin::AddTaskbarButton(window);
    SetUpWindow(Owner(), nullptr);

    windowDc_.Reset(window);
    bar_.Create(windowDc_.Get());
    simulation_ = ProgressSimulation();

    constexpr DWORD kShown = WS_CHILD | WS_VISIBLE;
    CreateLogo();
    banner_.Create(window, RECT{30, 100, 500, 270}, L"LOGO", kShown, 0, skin::kIdImage, skin::kPictureMascot);
    endCap_.Create(window, RECT{519, 341, 524, 354}, L"progress", WS_CHILD, 0, skin::kIdImage);
    endCap_.SetImage(skin::kPictureBarEnd, 5, 13);
    percent_.Create(window, RECT{25, 270, 82, 310}, L"percentStatic", kShown, 0, 0);
    // A reader starts on the progress bar, the one thing there is to follow.
    skin::FocusOnOpen(window, percent_.Hwnd());

    ShowPercent(0);
    StartInstallJob(1);
    return true;
}

// The kept context goes back while the window handle is still valid; the rest of the
// destruction is the default one.
bool ThirdMainDlg::OnDestroy() {
    windowDc_.Reset();
    return false;
}

void ThirdMainDlg::ShowPercent(int value) {
    NotifyProgressObservers(value);
    percent_.SetPercent(value);
}

void ThirdMainDlg::DrawBar() {
    if (windowDc_) bar_.Draw(windowDc_.Get(), simulation_.headX, simulation_.headFrame);
}

void ThirdMainDlg::OnFadedIn() { SetTimer(Hwnd(), skin::kTimerProgressAnimation, kProgressTickMs, nullptr); }

void ThirdMainDlg::OnFadedOut() {
    CFinishDlg finish;
    finish.Show(GetActiveWindow());
}

// The fades are the base's.
bool ThirdMainDlg::OnTimer(UINT_PTR id) {
    if (id != skin::kTimerProgressAnimation) return false;
    Tick();
    return true;
}

void ThirdMainDlg::Tick() {
    const bool done = gInstallSettings.installDone;
    // An incomplete install holds the bar at 94 % as a running one does; only a complete one runs on.
    const bool complete = done && InstallIsComplete();
    const ProgressTick tick = AdvanceProgress(simulation_, complete);
    if (tick.showPercent) ShowPercent(tick.percent);
    if (tick.finished) {
        ShowWindow(endCap_.Hwnd(), SW_SHOW);
        DrawBar();
        ShowPercent(100);
        KillTimer(Hwnd(), skin::kTimerProgressAnimation);
        StartFade(skin::kTimerFadeOut);
    }
    DrawBar();
    if (done && !complete && tick.d == kProgressWaitTick) EndIncomplete();
}

// No finish notice and no product start: the observers stop waiting, the user learns what is
// missing and why, and the process ends with the code deployment tools read as a failed install.
void ThirdMainDlg::EndIncomplete() {
    KillTimer(Hwnd(), skin::kTimerProgressAnimation);
    NotifyProgressObservers(kProgressCancelled);
    wchar_t folder[kDisplayPathUnits];
    if (!NarrowToWide(gInstallSettings.installDir, folder, kDisplayPathUnits)) folder[0] = L'\0';
    CompactPathForMessage(folder);
    const InstallOutcome& outcome = CurrentInstallOutcome();
    wchar_t text[kIncompleteInstallTextUnits];
    wchar_t what[MAX_PATH];
    if (!NarrowToWide(outcome.stopWhat, what, MAX_PATH)) what[0] = L'\0';
    for (wchar_t* c = what; *c != L'\0'; ++c)
        if (*c == L'/') *c = L'\\';
    if (outcome.filesNotWritten != 0 || outcome.stop == InstallStop::None)
        ComposeIncompleteInstallText(folder, outcome.filesNotWritten, outcome.firstError, text,
                                     kIncompleteInstallTextUnits);
    else
        ComposeStoppedInstallText(folder, outcome.stop, what, outcome.stopError, text, kIncompleteInstallTextUnits);
    CCommonDlg message(text, kMessageOneButton);
    message.Show(Hwnd());
    std::exit(kIncompleteExitCode);
}
