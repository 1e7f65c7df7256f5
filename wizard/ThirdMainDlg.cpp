#include "wizard/ThirdMainDlg.h"

#include "engine/build_settings.h"
#include "engine/install_job.h"
#include "engine/install_settings.h"
#include "skin/AccessibleWindow.h"
#include "skin/SkinIds.h"
#include "skin/SkinWindow.h"
#include "winui/MessageMap.h"
#include "winui/WindowCentering.h"
#include "wizard/CFinishDlg.h"
#include "wizard/progress_observers.h"

namespace {

constexpr UINT kProgressTickMs = 30;

}  // namespace

ThirdMainDlg::ThirdMainDlg() : fader_(skin::kWindowFade) {}

ThirdMainDlg::~ThirdMainDlg() = default;

INT_PTR ThirdMainDlg::Show(HWND owner) {
    owner_ = owner;
    return DoModal(owner, skin::kTemplateProgress);
}

bool ThirdMainDlg::ProcessWindowMessage(UINT message, WPARAM wParam, LPARAM lParam, LRESULT& result) {
    static const winui::MessageEntry<ThirdMainDlg> kMap[] = {
        {WM_GETOBJECT, &ThirdMainDlg::OnGetObject},
        {WM_PAINT, &ThirdMainDlg::OnPaint},
        {WM_SHOWWINDOW, &ThirdMainDlg::OnShowWindow},
        {WM_INITDIALOG, &ThirdMainDlg::OnInitDialog},
        {WM_TIMER, &ThirdMainDlg::OnTimer},
        {WM_LBUTTONDOWN, &ThirdMainDlg::OnLButtonDown},
        {WM_ERASEBKGND, &ThirdMainDlg::OnEraseBackground},
        {WM_DESTROY, &ThirdMainDlg::OnDestroy},
    };
    return winui::DispatchMessageMap(this, kMap, message, wParam, lParam, result);
}

LRESULT ThirdMainDlg::OnPaint(WPARAM, LPARAM, bool&) {
    // Validates the update region (erasing the ground first where that is due), then the bar
    // goes on top through the kept context.
    PAINTSTRUCT paint;
    BeginPaint(Hwnd(), &paint);
    EndPaint(Hwnd(), &paint);
    DrawBar();
    return 0;
}

LRESULT ThirdMainDlg::OnShowWindow(WPARAM, LPARAM, bool&) {
    fader_.Start(Hwnd(), skin::kTimerFadeIn, 1);
    return 0;
}

LRESULT ThirdMainDlg::OnInitDialog(WPARAM, LPARAM, bool&) {
    const HWND window = Hwnd();
    skin::SetWindowSize(window, 550, 400);
    skin::AddLayeredStyle(window);
    winui::CenterWindow(window, owner_);
    skin::SetWindowIcons(window);

    windowDc_.Reset(window);
    bar_.Create(windowDc_.Get());
    simulation_ = ProgressSimulation();

    constexpr DWORD kShown = WS_CHILD | WS_VISIBLE;
    logo_.Create(window, RECT{13, 13, 233, 48}, L"LOGO", kShown, 0, skin::kIdImage, skin::kPictureLogo);
    banner_.Create(window, RECT{30, 100, 500, 270}, L"LOGO", kShown, 0, skin::kIdImage, skin::kPictureMascot);
    endCap_.Create(window, RECT{519, 341, 524, 354}, L"progress", WS_CHILD, 0, skin::kIdImage);
    endCap_.SetImage(skin::kPictureBarEnd, 5, 13);
    percent_.Create(window, RECT{25, 270, 82, 310}, L"percentStatic", kShown, 0, 0);

    ShowPercent(0);
    StartInstallJob(1);
    return TRUE;
}

// The kept context goes back while the window handle is still valid.
LRESULT ThirdMainDlg::OnDestroy(WPARAM, LPARAM, bool& handled) {
    windowDc_.Reset();
    handled = false;
    return 0;
}

void ThirdMainDlg::ShowPercent(int value) {
    NotifyProgressObservers(value);
    percent_.SetPercent(value);
}

void ThirdMainDlg::DrawBar() {
    if (windowDc_) bar_.Draw(windowDc_.Get(), simulation_.headX, simulation_.headFrame);
}

LRESULT ThirdMainDlg::OnTimer(WPARAM id, LPARAM, bool&) {
    const HWND window = Hwnd();
    if (id == skin::kTimerFadeIn && fader_.TickIn(window, skin::kTimerFadeIn)) {
        SetTimer(window, skin::kTimerProgressAnimation, kProgressTickMs, nullptr);
    } else if (id == skin::kTimerProgressAnimation) {
        Tick();
    } else if (id == skin::kTimerFadeOut && fader_.TickOut(window, skin::kTimerFadeOut)) {
        // Stays, fully transparent, under the finish notice until the process ends.
        CFinishDlg finish;
        finish.Show(GetActiveWindow());
    }
    return 0;
}

void ThirdMainDlg::Tick() {
    const ProgressTick tick = AdvanceProgress(simulation_, gInstallSettings.installDone);
    if (tick.showPercent) ShowPercent(tick.percent);
    if (tick.finished) {
        ShowWindow(endCap_.Hwnd(), SW_SHOW);
        DrawBar();
        ShowPercent(100);
        KillTimer(Hwnd(), skin::kTimerProgressAnimation);
        fader_.Start(Hwnd(), skin::kTimerFadeOut, 1);
    }
    DrawBar();
}

LRESULT ThirdMainDlg::OnLButtonDown(WPARAM, LPARAM lParam, bool& handled) {
    skin::BeginDrag(Hwnd(), lParam);
    handled = false;
    return 0;
}

LRESULT ThirdMainDlg::OnEraseBackground(WPARAM wParam, LPARAM lParam, bool& handled) {
    return OnEraseBkgnd(wParam, lParam, handled);
}

// A window without a title is named for assistive technology with the product's title.
LRESULT ThirdMainDlg::OnGetObject(WPARAM wParam, LPARAM lParam, bool& handled) {
    const LRESULT answer = skin::AnswerWindowGetObject(Hwnd(), wParam, lParam, kBuildSettings.appTitle);
    handled = answer != 0;
    return answer;
}
