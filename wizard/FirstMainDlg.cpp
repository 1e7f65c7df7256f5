#include "wizard/FirstMainDlg.h"

#include <shellapi.h>

#include <algorithm>
#include <cstdlib>
#include <cstring>

#include "base/code_page.h"
#include "engine/build_settings.h"
#include "engine/edition.h"
#include "engine/drive_install_space.h"
#include "engine/held_install_folder.h"
#include "engine/install_dir_judge.h"
#include "engine/install_space.h"
#include "engine/process_launch.h"
#include "engine/running_product.h"
#include "engine/user_shell.h"
#include "skin/ControlSupport.h"
#include "skin/SkinIds.h"
#include "skin/SkinWindow.h"
#include "winui/MessageMap.h"
#include "winui/Module.h"
#include "wizard/CCommonDlg.h"
#include "wizard/SecondMainDlg.h"
#include "wizard/ThirdMainDlg.h"
#include "wizard/back_position.h"
#include "wizard/drive_space.h"
#include "wizard/install_request.h"
#include "wizard/progress_observers.h"
#include "wizard/running_product_check.h"
#include "wizard/wizard_messages.h"
#include "wizard/wizard_texts.h"

namespace {

constexpr UINT kIdFastInstall = 2000;
constexpr UINT kIdCustomInstall = 2003;
constexpr UINT kIdConsent = 2004;
constexpr UINT kIdAgreement = 2005;
constexpr UINT kIdInstallPath = 2012;
constexpr DWORD kControlStyle = WS_CHILD | SS_NOTIFY;  // shown once all exist
constexpr size_t kUrlUnits = 2048;

}  // namespace

FirstMainDlg::FirstMainDlg() {
    CopyBounded(creditLine_, 64, kBuildSettings.creditLine);
    CopyBounded(stockCodeLine_, 64, kBuildSettings.stockCodeLine);
}

HWND FirstMainDlg::Open() { return Create(nullptr, skin::kTemplateWelcome); }

skin::WelcomeTexts FirstMainDlg::GetWelcomeTexts() const {
    return skin::WelcomeTexts{displayPath_.text, displayPath_.extent, creditLine_, stockCodeLine_};
}

bool FirstMainDlg::ProcessWindowMessage(UINT message, WPARAM wParam, LPARAM lParam, LRESULT& result) {
    using Entries = winui::MessageEntries<FirstMainDlg>;
    static const winui::MessageEntry<FirstMainDlg> kMap[] = {
        Entries::InitDialog<&FirstMainDlg::OnInitDialog>(),
        skin::ClickEntry<FirstMainDlg, &FirstMainDlg::OnClick>(),
        Entries::ShowWindow<&FirstMainDlg::OnShowWindow>(),
        Entries::Plain<WM_DESTROY, &FirstMainDlg::OnDestroy>(),
        Entries::Plain<WM_ACTIVATEAPP, &FirstMainDlg::OnActivateApp>(),
        // The observers' window handles travel in wParam, as the protocol has it.
        {kMsgObserverRegister, &FirstMainDlg::OnObserverRegister},
        {kMsgObserverUnregister, &FirstMainDlg::OnObserverUnregister},
        Entries::EraseBkgnd<&FirstMainDlg::EraseBackground>(),
        Entries::Command<&FirstMainDlg::OnCommand>(),
    };
    return winui::DispatchMessageMap(this, kMap, message, wParam, lParam, result) ||
           ProcessSharedMessage(message, wParam, lParam, result);
}

bool FirstMainDlg::OnInitDialog() {
    if (RunningProductRefusedToClose()) std::exit(0);
    SetUpWindow(nullptr, kBuildSettings.appTitle);
    AllowObserverMessages(Hwnd());
    if (winui::MessageLoop* loop = winui::Module::GetMessageLoop()) {
        loop->AddMessageFilter(this);
        loop->AddIdleHandler(this);
    }
    CreateControls();
    PrefillInstallLocation();
    // From here on the window's directory is its own; installDir is written again only when an
    // install starts, with the directory that was checked.
    std::memcpy(rememberedDir_, gInstallSettings.installDir, kInstallDirSize);
    customInstallStart_ = CustomInstallStart{Hwnd(), rememberedDir_};
    UpdateDisplayPath();
    PlaceCustomInstallLink();
    return true;
}

void FirstMainDlg::CreateControls() {
    const HWND window = Hwnd();
    CreateLogo();
    CreateCaptionButtons(L"closeButton");
    notice_.Create(window, RECT{155, 97, 395, 170}, L"NOTICE", WS_CHILD, 0, skin::kIdImage,
                   skin::kPictureWelcomeText);
    install_.Create(window, RECT{174, 193, 378, 259}, L"PngButton", kControlStyle, 0, kIdFastInstall,
                    skin::kPictureQuickInstall);
    consent_.Create(window, RECT{16, 368, 106, 385}, L"checkButton", kControlStyle, 0, kIdConsent, kConsentLabel);
    agreement_.Create(window, RECT{111, 368, 163, 385}, L"protocol", kControlStyle, 0, kIdAgreement);
    customInstall_.Create(window, RECT{435, 360, 508, 384}, L"customInstall", kControlStyle, 0, kIdCustomInstall,
                          skin::kPictureCustomLink);
    installPath_.Create(window, RECT{0, 284, 1, 285}, L"installPath", WS_CHILD | WS_VISIBLE, WS_EX_TRANSPARENT,
                        kIdInstallPath, nullptr);
    for (HWND control : {notice_.Hwnd(), install_.Hwnd(), consent_.Hwnd(), agreement_.Hwnd(), customInstall_.Hwnd()})
        ShowWindow(control, SW_SHOW);
    skin::SetTabOrder(window, {minimise_.Hwnd(), close_.Hwnd(), install_.Hwnd(), customInstall_.Hwnd(),
                               consent_.Hwnd(), agreement_.Hwnd()});
    skin::FocusOnOpen(window, install_.Hwnd());
}

void FirstMainDlg::UpdateDisplayPath() {
    ComputeDisplayPath(Hwnd(), rememberedDir_, displayPath_);
    // A reader hears the whole folder where the eye sees the shortened one.
    wchar_t fullPath[kInstallDirSize];
    if (!NarrowToWide(rememberedDir_, fullPath, kInstallDirSize)) fullPath[0] = L'\0';
    const LONG cx = displayPath_.extent.cx;
    installPath_.Place(RECT{234 - cx / 2, 284, 235 + cx / 2, 284 + displayPath_.extent.cy}, fullPath);
}

void FirstMainDlg::PlaceCustomInstallLink() {
    // Beside the centred path, and inside the window whatever the path's width.
    constexpr int kLinkWidth = 73, kRightmost = 550 - kLinkWidth - 9;
    MoveWindow(customInstall_.Hwnd(), std::min(int(displayPath_.extent.cx / 2 + 244), kRightmost), 280, kLinkWidth,
               24, TRUE);
}

// The caption buttons are the base's.
bool FirstMainDlg::OnClick(UINT controlId) {
    switch (controlId) {
        case kIdFastInstall: FastInstall(); return true;
        case kIdCustomInstall: ChangePath(); return true;
        case kIdAgreement: OpenAgreement(); return true;
        default: return false;
    }
}

bool FirstMainDlg::ConsentGiven() const { return consent_.FrameIndex() == 1; }

void FirstMainDlg::FastInstall() {
    InstallRequest request;
    if (!request.Taken()) return;
    // A stored install location may be a root, a link or anything else: judged like any directory.
    char judged[kInstallDirSize];
    std::memcpy(judged, rememberedDir_, kInstallDirSize);
    wchar_t wideDir[kInstallDirSize] = L"";

    if (RunningProductRefusedToClose()) std::exit(0);
    if (!ConsentGiven()) return CCommonDlg::ShowMessage(kConsentMissingText);
    if (JudgeAndHoldInstallDir(judged, kInstallDirSize) != DirVerdict::Accepted ||
        !NarrowToWide(judged, wideDir, kInstallDirSize))
        return CCommonDlg::ShowMessage(kPathMissingText);
    const uint64_t needed = EditionInstallSpace(wideDir);
    if (double(DriveFreeMegabytes(wideDir)) < BytesAsMegabytes(needed)) {
        LetGoOfInstallFolder();  // nothing written: the folder made for the check goes again
        return CCommonDlg::ShowDiskSpaceMessage(needed);
    }

    request.Start();
    std::memcpy(gInstallSettings.installDir, judged, kInstallDirSize);
    ReportInstallEvent(kBuildSettings.quickInstallReport);
    gInstallSettings.autoRun = false;
    StartFade(skin::kTimerFadeOut);
    ThirdMainDlg progress;
    progress.Show(GetActiveWindow());
}

void FirstMainDlg::ChangePath() {
    if (InstallHasStarted()) return;
    if (!ConsentGiven()) return CCommonDlg::ShowMessage(kConsentMissingText);
    gInstallSettings.autoRun = true;
    StartFade(skin::kTimerFadeOutHide);
    // The custom-install window lives on its own thread, which ends with its modal loop.
    const HANDLE thread = CreateThread(nullptr, 0, &SecondMainDlg::ThreadMain, &customInstallStart_, 0, nullptr);
    if (thread) CloseHandle(thread);
}

void FirstMainDlg::OpenAgreement() {
    wchar_t url[kUrlUnits];
    if (!NarrowToWide(kBuildSettings.agreementUrl, url, kUrlUnits)) return;
    ShellExecuteForUser(L"open", url, nullptr, nullptr, SW_SHOWNORMAL);
}

bool FirstMainDlg::OnShowWindow(BOOL shown, UINT status) {
    // The window shows its own directory and never writes installDir here: a show or back notice
    // changes nothing while another window checks its directory or the job runs. Once the install
    // has started no back notice brings this window up again.
    if (!InstallHasStarted()) {
        UpdateDisplayPath();
        InvalidateRect(Hwnd(), nullptr, TRUE);
        PlaceCustomInstallLink();
        if (shown == kShowBackMarker) {
            const POINT place = UnpackBackPosition(static_cast<LPARAM>(status));
            MoveWindow(Hwnd(), place.x, place.y, 550, 400, TRUE);
            ShowWindow(Hwnd(), SW_SHOW);
        }
    }
    StartFade(skin::kTimerFadeIn);
    return true;
}

bool FirstMainDlg::OnDestroy() {
    if (winui::MessageLoop* loop = winui::Module::GetMessageLoop()) {
        loop->RemoveMessageFilter(this);
        loop->RemoveIdleHandler(this);
    }
    return false;
}

bool FirstMainDlg::OnActivateApp() { return true; }

LRESULT FirstMainDlg::OnObserverRegister(WPARAM wParam, LPARAM, bool&) {
    RegisterProgressObserver(reinterpret_cast<HWND>(wParam));
    return 0;
}

LRESULT FirstMainDlg::OnObserverUnregister(WPARAM wParam, LPARAM, bool&) {
    UnregisterProgressObserver(reinterpret_cast<HWND>(wParam));
    return 0;
}

// Enter (IDOK from the dialog manager) presses the focused control, as Space does.
bool FirstMainDlg::OnCommand(UINT id, UINT, HWND) {
    if (id != IDOK) return false;
    skin::PressFocusedControl(Hwnd());
    return true;
}
