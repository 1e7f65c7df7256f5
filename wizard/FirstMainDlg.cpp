#include "wizard/FirstMainDlg.h"

#include <shellapi.h>

#include <cstdlib>
#include <cstring>

#include "base/code_page.h"
#include "engine/build_settings.h"
#include "engine/edition.h"
#include "engine/file_system.h"
#include "engine/install_dir_forms.h"
#include "engine/process_launch.h"
#include "engine/running_product.h"
#include "skin/SkinIds.h"
#include "skin/SkinWindow.h"
#include "winui/MessageMap.h"
#include "winui/Module.h"
#include "winui/WindowCentering.h"
#include "wizard/CCommonDlg.h"
#include "wizard/CQuitDlg.h"
#include "wizard/SecondMainDlg.h"
#include "wizard/ThirdMainDlg.h"
#include "wizard/back_position.h"
#include "wizard/drive_space.h"
#include "wizard/install_request.h"
#include "wizard/progress_observers.h"
#include "wizard/running_product_check.h"
#include "wizard/wizard_texts.h"

namespace {

constexpr UINT kIdFastInstall = 2000;
constexpr UINT kIdCustomInstall = 2003;
constexpr UINT kIdConsent = 2004;
constexpr UINT kIdAgreement = 2005;
constexpr DWORD kControlStyle = WS_CHILD | SS_NOTIFY;  // shown once all exist
constexpr size_t kUrlUnits = 2048;

// A root, for instance from a stored install location, would have the job remove stale folders
// there.
bool NamesRootDirectory(const char* dir) {
    char jobForm[kInstallDirSize];
    char backslashForm[kInstallDirSize];
    if (!CopyBounded(jobForm, sizeof jobForm, dir)) return false;
    TrimTrailingSpaces(jobForm);
    ToJobForm(jobForm, backslashForm, sizeof jobForm);
    return NamesARoot(jobForm);
}

void ShowMessage(const wchar_t* text) {
    CCommonDlg message(text, kMessageOneButton);
    message.Show(GetActiveWindow());
}

}  // namespace

FirstMainDlg::FirstMainDlg() : fader_(skin::kWindowFade) {
    CopyBounded(creditLine_, 64, kBuildSettings.creditLine);
    CopyBounded(stockCodeLine_, 64, kBuildSettings.stockCodeLine);
}

HWND FirstMainDlg::Open() { return Create(nullptr, skin::kTemplateWelcome); }

skin::WelcomeTexts FirstMainDlg::GetWelcomeTexts() const {
    return skin::WelcomeTexts{displayPath_.text, displayPath_.extent, creditLine_, stockCodeLine_};
}

bool FirstMainDlg::ProcessWindowMessage(UINT message, WPARAM wParam, LPARAM lParam, LRESULT& result) {
    static const winui::MessageEntry<FirstMainDlg> kMap[] = {
        {WM_LBUTTONDOWN, &FirstMainDlg::OnLButtonDown},
        {WM_INITDIALOG, &FirstMainDlg::OnInitDialog},
        {WM_LBUTTONUP, &FirstMainDlg::OnLButtonUp},
        {WM_TIMER, &FirstMainDlg::OnTimer},
        {WM_SHOWWINDOW, &FirstMainDlg::OnShowWindow},
        {WM_DESTROY, &FirstMainDlg::OnDestroy},
        {WM_CLOSE, &FirstMainDlg::OnClose},
        {WM_ACTIVATEAPP, &FirstMainDlg::OnActivateApp},
        {skin::kMsgObserverRegister, &FirstMainDlg::OnObserverRegister},
        {skin::kMsgObserverUnregister, &FirstMainDlg::OnObserverUnregister},
        {WM_ERASEBKGND, &FirstMainDlg::OnEraseBackground},
        {WM_COMMAND, &FirstMainDlg::OnCommand},
    };
    return winui::DispatchMessageMap(this, kMap, message, wParam, lParam, result);
}

LRESULT FirstMainDlg::OnLButtonDown(WPARAM, LPARAM lParam, bool& handled) {
    skin::BeginDrag(Hwnd(), lParam);
    handled = false;
    return 0;
}

LRESULT FirstMainDlg::OnInitDialog(WPARAM, LPARAM, bool&) {
    if (RunningProductRefusedToClose()) std::exit(0);
    const HWND window = Hwnd();
    skin::SetWindowSize(window, 550, 400);
    skin::SetWindowTitle(window, kBuildSettings.appTitle);
    skin::AddLayeredStyle(window);
    winui::CenterWindow(window);
    skin::SetWindowIcons(window);
    if (winui::MessageLoop* loop = winui::Module::GetMessageLoop()) {
        loop->AddMessageFilter(this);
        loop->AddIdleHandler(this);
    }
    CreateControls();
    PrefillInstallLocation();
    std::memcpy(rememberedDir_, gInstallSettings.installDir, kInstallDirSize);
    UpdateDisplayPath();
    PlaceCustomInstallLink();
    return TRUE;
}

void FirstMainDlg::CreateControls() {
    const HWND window = Hwnd();
    logo_.Create(window, RECT{13, 13, 233, 48}, L"LOGO", WS_CHILD, 0, skin::kIdImage, skin::kPictureLogo);
    notice_.Create(window, RECT{155, 97, 395, 170}, L"NOTICE", WS_CHILD, 0, skin::kIdImage,
                   skin::kPictureWelcomeText);
    install_.Create(window, RECT{174, 193, 378, 259}, L"PngButton", kControlStyle, 0, kIdFastInstall,
                    skin::kPictureQuickInstall);
    minimise_.Create(window, RECT{480, 13, 510, 33}, L"minisizeButton", kControlStyle, 0, skin::kIdMinimise,
                     skin::kPictureMinimise);
    close_.Create(window, RECT{510, 13, 540, 33}, L"closeButton", kControlStyle, 0, skin::kIdClose,
                  skin::kPictureClose);
    consent_.Create(window, RECT{16, 368, 106, 385}, L"checkButton", kControlStyle, 0, kIdConsent, kConsentLabel);
    agreement_.Create(window, RECT{111, 368, 163, 385}, L"protocol", kControlStyle, 0, kIdAgreement);
    customInstall_.Create(window, RECT{435, 360, 508, 384}, L"customInstall", kControlStyle, 0, kIdCustomInstall,
                          skin::kPictureCustomLink);
    for (HWND control : {logo_.Hwnd(), notice_.Hwnd(), install_.Hwnd(), minimise_.Hwnd(), close_.Hwnd(),
                         consent_.Hwnd(), agreement_.Hwnd(), customInstall_.Hwnd()})
        ShowWindow(control, SW_SHOW);
    skin::SetTabOrder(window, {minimise_.Hwnd(), close_.Hwnd(), install_.Hwnd(), customInstall_.Hwnd(),
                               consent_.Hwnd(), agreement_.Hwnd()});
    skin::FocusOnOpen(window, install_.Hwnd());
}

void FirstMainDlg::UpdateDisplayPath() { ComputeDisplayPath(Hwnd(), gInstallSettings.installDir, displayPath_); }

void FirstMainDlg::PlaceCustomInstallLink() {
    MoveWindow(customInstall_.Hwnd(), displayPath_.extent.cx / 2 + 244, 280, 73, 24, TRUE);
}

LRESULT FirstMainDlg::OnLButtonUp(WPARAM wParam, LPARAM lParam, bool&) {
    if (wParam != 0) return 0;
    switch (lParam) {
        case kIdFastInstall: FastInstall(); break;
        case kIdCustomInstall: ChangePath(); break;
        case kIdAgreement: OpenAgreement(); break;
        case skin::kIdMinimise: ShowWindow(Hwnd(), SW_MINIMIZE); break;
        case skin::kIdClose: AskToCancel(); break;
    }
    return 0;
}

bool FirstMainDlg::ConsentGiven() const { return consent_.FrameIndex() == 1; }

void FirstMainDlg::FastInstall() {
    InstallRequest request;
    if (!request.Taken()) return;
    wchar_t wideDir[kInstallDirSize];
    if (!NarrowToWide(gInstallSettings.installDir, wideDir, kInstallDirSize)) wideDir[0] = L'\0';

    if (RunningProductRefusedToClose()) std::exit(0);
    if (!ConsentGiven()) return ShowMessage(kConsentMissingText);
    if (wideDir[0] == L'\0' || NamesRootDirectory(gInstallSettings.installDir) || !CreatePathDirectories(wideDir))
        return ShowMessage(kPathMissingText);
    if (DriveFreeMegabytes(wideDir) < kNeededFreeMegabytes) return ShowMessage(kDiskSpaceText);

    request.Start();
    ReportInstallEvent(kBuildSettings.quickInstallReport);
    gInstallSettings.autoRun = false;
    fader_.Start(Hwnd(), skin::kTimerFadeOut, 1);
    ThirdMainDlg progress;
    progress.Show(GetActiveWindow());
}

void FirstMainDlg::ChangePath() {
    if (InstallHasStarted()) return;
    if (!ConsentGiven()) return ShowMessage(kConsentMissingText);
    gInstallSettings.autoRun = true;
    fader_.Start(Hwnd(), skin::kTimerFadeOutHide, 1);
    // The custom-install window lives on its own thread, which ends with its modal loop.
    const HANDLE thread = CreateThread(nullptr, 0, &SecondMainDlg::ThreadMain, Hwnd(), 0, nullptr);
    if (thread) CloseHandle(thread);
}

void FirstMainDlg::OpenAgreement() {
    wchar_t url[kUrlUnits];
    if (!NarrowToWide(kBuildSettings.agreementUrl, url, kUrlUnits)) return;
    ShellExecuteW(nullptr, L"open", url, nullptr, nullptr, SW_SHOWNORMAL);
}

void FirstMainDlg::AskToCancel() {
    CQuitDlg quit;
    if (quit.Show(Hwnd()) != kQuitConfirmed) return;
    NotifyProgressObservers(kProgressCancelled);
    fader_.Start(Hwnd(), skin::kTimerFadeOutExit, 1);
}

LRESULT FirstMainDlg::OnTimer(WPARAM id, LPARAM, bool&) {
    const HWND window = Hwnd();
    switch (id) {
        case skin::kTimerFadeIn:
            fader_.TickIn(window, skin::kTimerFadeIn);
            break;
        case skin::kTimerFadeOut:
        case skin::kTimerFadeOutHide:
            if (fader_.TickOut(window, id)) ShowWindow(window, SW_HIDE);
            break;
        case skin::kTimerFadeOutExit:
            if (fader_.TickOut(window, id)) std::exit(0);
            break;
    }
    return 0;
}

LRESULT FirstMainDlg::OnShowWindow(WPARAM wParam, LPARAM lParam, bool&) {
    // Once the install has started installDir is the job's alone: not restored, not even read,
    // and no back notice brings this window up again.
    if (!InstallHasStarted()) {
        if (IsRealShowOrBack(wParam)) std::memcpy(gInstallSettings.installDir, rememberedDir_, kInstallDirSize);
        UpdateDisplayPath();
        InvalidateRect(Hwnd(), nullptr, TRUE);
        PlaceCustomInstallLink();
        if (wParam == skin::kShowBackMarker) {
            const POINT place = UnpackBackPosition(lParam);
            MoveWindow(Hwnd(), place.x, place.y, 550, 400, TRUE);
            ShowWindow(Hwnd(), SW_SHOW);
        }
    }
    fader_.Start(Hwnd(), skin::kTimerFadeIn, 1);
    return 0;
}

// Only a real show or the custom-install window's back notice brings the remembered directory
// back; a hide sends WM_SHOWWINDOW too, and at a fast install that happens while the job runs.
bool FirstMainDlg::IsRealShowOrBack(WPARAM showing) {
    return showing == TRUE || showing == skin::kShowBackMarker;
}

LRESULT FirstMainDlg::OnDestroy(WPARAM, LPARAM, bool& handled) {
    if (winui::MessageLoop* loop = winui::Module::GetMessageLoop()) {
        loop->RemoveMessageFilter(this);
        loop->RemoveIdleHandler(this);
    }
    handled = false;
    return 0;
}

LRESULT FirstMainDlg::OnClose(WPARAM, LPARAM, bool&) {
    AskToCancel();
    return 0;
}

LRESULT FirstMainDlg::OnActivateApp(WPARAM, LPARAM, bool&) { return 0; }

LRESULT FirstMainDlg::OnObserverRegister(WPARAM wParam, LPARAM, bool&) {
    RegisterProgressObserver(reinterpret_cast<HWND>(wParam));
    return 0;
}

LRESULT FirstMainDlg::OnObserverUnregister(WPARAM wParam, LPARAM, bool&) {
    UnregisterProgressObserver(reinterpret_cast<HWND>(wParam));
    return 0;
}

LRESULT FirstMainDlg::OnEraseBackground(WPARAM wParam, LPARAM lParam, bool& handled) {
    return OnEraseBkgnd(wParam, lParam, handled);
}

// Enter (IDOK from the dialog manager) presses the focused control, as Space does.
LRESULT FirstMainDlg::OnCommand(WPARAM wParam, LPARAM, bool& handled) {
    if (LOWORD(wParam) != IDOK) {
        handled = false;
        return 0;
    }
    skin::PressFocusedControl(Hwnd());
    return 0;
}
