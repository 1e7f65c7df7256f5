#include "wizard/SecondMainDlg.h"

#include <shlobj.h>

#include <cstdlib>
#include <cstring>

#include "base/code_page.h"
#include "base/handles.h"
#include "engine/build_settings.h"
#include "engine/file_system.h"
#include "engine/install_settings.h"
#include "skin/SkinIds.h"
#include "skin/SkinStyle.h"
#include "skin/SkinWindow.h"
#include "winui/MessageMap.h"
#include "winui/WindowCentering.h"
#include "wizard/CCommonDlg.h"
#include "wizard/CQuitDlg.h"
#include "wizard/ThirdMainDlg.h"
#include "wizard/back_position.h"
#include "wizard/drive_space.h"
#include "wizard/install_request.h"
#include "wizard/progress_observers.h"
#include "wizard/running_product_check.h"
#include "wizard/wizard_texts.h"

namespace {

constexpr UINT kIdPathEdit = 2006;
constexpr UINT kIdBrowse = 2007;
constexpr UINT kIdInstall = 2008;
constexpr UINT kIdAutoRun = 2009;
constexpr UINT kIdShortcuts = 2010;
constexpr UINT kIdBack = 2011;
constexpr DWORD kControlStyle = WS_CHILD | WS_VISIBLE | SS_NOTIFY;
constexpr int kPathBoxLimit = 99;
constexpr COLORREF kPathBoxText = RGB(41, 57, 85);
constexpr INT_PTR kBackResult = 2011;

void ShowMessage(const wchar_t* text) {
    CCommonDlg message(text, kMessageOneButton);
    message.Show(GetActiveWindow());
}

// The system and the user, asked about the path as it was typed.
class TypedPathProbe : public PathProbe {
public:
    explicit TypedPathProbe(const wchar_t* typed) : typed_(typed) {}
    bool Exists() override { return PathExists(typed_); }
    bool ConfirmOverwrite() override {
        CCommonDlg question(kExistingFolderQuestion, kMessageYesNo);
        return question.Show(GetActiveWindow()) == kAnswerYes;
    }
    bool CreateFolders() override { return CreatePathDirectories(typed_); }
    float FreeMegabytes() override { return DriveFreeMegabytes(typed_); }

private:
    const wchar_t* typed_;
};

// The folder browser's answer, given back to the shell's allocator.
using ScopedItemList = TaskMemory<PIDLIST_ABSOLUTE>;

// The chosen folder as the new install directory; false, leaving installDir alone, when it
// cannot be one (not a file-system path, or too long with the product folder added).
bool TakeBrowsedFolder(PIDLIST_ABSOLUTE list) {
    wchar_t chosen[MAX_PATH] = {};
    if (!SHGetPathFromIDListW(list, chosen)) return false;
    char narrow[kInstallDirSize];
    if (!WideToNarrow(chosen, narrow, kInstallDirSize)) return false;
    char composed[kInstallDirSize] = {};
    if (!ComposeBrowsedInstallDir(narrow, kBuildSettings.productFolder, composed, kInstallDirSize)) return false;
    std::memcpy(gInstallSettings.installDir, composed, kInstallDirSize);
    return true;
}

}  // namespace

SecondMainDlg::SecondMainDlg(HWND welcome) : welcome_(welcome), fader_(skin::kWindowFade) {}

INT_PTR SecondMainDlg::Show(HWND owner) {
    return DoModal(owner, skin::kTemplateCustomInstall, reinterpret_cast<LPARAM>(welcome_));
}

DWORD WINAPI SecondMainDlg::ThreadMain(LPVOID welcome) {
    SecondMainDlg dialog(static_cast<HWND>(welcome));
    dialog.Show(GetActiveWindow());
    return 0;
}

bool SecondMainDlg::ProcessWindowMessage(UINT message, WPARAM wParam, LPARAM lParam, LRESULT& result) {
    static const winui::MessageEntry<SecondMainDlg> kMap[] = {
        {WM_CLOSE, &SecondMainDlg::OnClose},
        {WM_SHOWWINDOW, &SecondMainDlg::OnShowWindow},
        {WM_DESTROY, &SecondMainDlg::OnDestroy},
        {WM_INITDIALOG, &SecondMainDlg::OnInitDialog},
        {WM_COMMAND, &SecondMainDlg::OnCommand},
        {WM_TIMER, &SecondMainDlg::OnTimer},
        {WM_CTLCOLOREDIT, &SecondMainDlg::OnCtlColorEdit},
        {WM_LBUTTONDOWN, &SecondMainDlg::OnLButtonDown},
        {WM_LBUTTONUP, &SecondMainDlg::OnLButtonUp},
        {WM_ERASEBKGND, &SecondMainDlg::OnEraseBackground},
    };
    return winui::DispatchMessageMap(this, kMap, message, wParam, lParam, result);
}

LRESULT SecondMainDlg::OnClose(WPARAM, LPARAM, bool&) {
    AskToCancel();
    return 0;
}

LRESULT SecondMainDlg::OnShowWindow(WPARAM, LPARAM, bool&) {
    fader_.Start(Hwnd(), skin::kTimerFadeIn, 1);
    return 0;
}

LRESULT SecondMainDlg::OnDestroy(WPARAM, LPARAM, bool&) { return 0; }

LRESULT SecondMainDlg::OnInitDialog(WPARAM, LPARAM, bool&) {
    const HWND window = Hwnd();
    skin::SetWindowSize(window, 550, 400);
    skin::AddLayeredStyle(window);
    winui::CenterWindow(window, welcome_);
    skin::SetWindowTitle(window, kBuildSettings.appTitle);
    skin::SetWindowIcons(window);
    CreateControls();
    pathFont_.Reset(skin::CreateSkinFont(skin::kFontLabel));
    SendMessageW(pathEdit_, WM_SETFONT, reinterpret_cast<WPARAM>(pathFont_.Get()), TRUE);
    SendMessageW(pathEdit_, EM_LIMITTEXT, kPathBoxLimit, 0);
    ShowInstallDir();
    return TRUE;
}

void SecondMainDlg::CreateControls() {
    const HWND window = Hwnd();
    logo_.Create(window, RECT{13, 13, 233, 48}, L"LOGO", WS_CHILD | WS_VISIBLE, 0, skin::kIdImage,
                 skin::kPictureLogo);
    minimise_.Create(window, RECT{480, 13, 510, 33}, L"minisizeButton", kControlStyle, 0, skin::kIdMinimise,
                     skin::kPictureMinimise);
    close_.Create(window, RECT{510, 13, 540, 33}, L"minisizeButton", kControlStyle, 0, skin::kIdClose,
                  skin::kPictureClose);
    install_.Create(window, RECT{350, 230, 494, 278}, L"installButton", kControlStyle, 0, kIdInstall,
                    skin::kPictureNext);
    browse_.Create(window, RECT{421, 145, 497, 177}, L"installButton", kControlStyle, 0, kIdBrowse,
                   skin::kPictureChangePath);
    shortcuts_.Create(window, RECT{105, 215, 240, 230}, L"quicklaunch", kControlStyle, 0, kIdShortcuts,
                      kShortcutsLabel);
    autoRun_.Create(window, RECT{105, 240, 240, 255}, L"autorun", kControlStyle, 0, kIdAutoRun, kAutoRunLabel);
    pathEdit_ = CreateWindowExW(0, L"EDIT", L"pathEdit", WS_CHILD | WS_VISIBLE | ES_AUTOHSCROLL, 118, 152, 294, 23,
                                window, reinterpret_cast<HMENU>(static_cast<INT_PTR>(kIdPathEdit)),
                                GetModuleHandleW(nullptr), nullptr);
    back_.Create(window, RECT{20, 360, 70, 384}, L"backButton", kControlStyle, 0, kIdBack, skin::kPictureBack);
    skin::SetTabOrder(window, {minimise_.Hwnd(), close_.Hwnd(), pathEdit_, browse_.Hwnd(), shortcuts_.Hwnd(),
                               autoRun_.Hwnd(), install_.Hwnd(), back_.Hwnd()});
    skin::FocusOnOpen(window, install_.Hwnd());
}

void SecondMainDlg::ShowInstallDir() {
    wchar_t text[kInstallDirSize];
    if (!NarrowToWide(gInstallSettings.installDir, text, kInstallDirSize)) text[0] = L'\0';
    SetWindowTextW(pathEdit_, text);
}

LRESULT SecondMainDlg::OnCommand(WPARAM wParam, LPARAM, bool& handled) {
    if (LOWORD(wParam) == kIdPathEdit && HIWORD(wParam) == EN_CHANGE) {
        InvalidateRect(pathEdit_, nullptr, TRUE);  // the borderless box repaints its whole ground
    } else if (LOWORD(wParam) == IDOK) {
        Install(PathTrigger::kEnterKey);
    } else {
        handled = false;
    }
    return 0;
}

LRESULT SecondMainDlg::OnTimer(WPARAM id, LPARAM, bool&) {
    const HWND window = Hwnd();
    switch (id) {
        case skin::kTimerFadeIn:
            fader_.TickIn(window, skin::kTimerFadeIn);
            break;
        case skin::kTimerFadeOut:
            if (fader_.TickOut(window, id)) ShowWindow(window, SW_HIDE);
            break;
        case skin::kTimerFadeOutExit:
            if (fader_.TickOut(window, id)) std::exit(0);
            break;
        case skin::kTimerFadeOutEndDialog:
            if (fader_.TickOut(window, id)) EndDialog(kBackResult);
            break;
    }
    return 0;
}

LRESULT SecondMainDlg::OnCtlColorEdit(WPARAM wParam, LPARAM, bool&) {
    SetTextColor(reinterpret_cast<HDC>(wParam), kPathBoxText);
    return reinterpret_cast<LRESULT>(GetStockObject(WHITE_BRUSH));
}

LRESULT SecondMainDlg::OnLButtonDown(WPARAM, LPARAM lParam, bool& handled) {
    skin::BeginDrag(Hwnd(), lParam);
    handled = false;
    return 0;
}

LRESULT SecondMainDlg::OnLButtonUp(WPARAM wParam, LPARAM lParam, bool&) {
    if (wParam != 0) return 0;
    switch (lParam) {
        case kIdInstall: Install(PathTrigger::kInstallButton); break;
        case kIdBrowse: Browse(); break;
        case kIdBack: GoBack(); break;
        case skin::kIdMinimise: ShowWindow(Hwnd(), SW_MINIMIZE); break;
        case skin::kIdClose: AskToCancel(); break;
    }
    return 0;
}

LRESULT SecondMainDlg::OnEraseBackground(WPARAM wParam, LPARAM lParam, bool& handled) {
    return OnEraseBkgnd(wParam, lParam, handled);
}

void SecondMainDlg::Install(PathTrigger trigger) {
    InstallRequest request;
    if (!request.Taken()) return;
    if (RunningProductRefusedToTerminate()) std::exit(0);
    wchar_t typed[kInstallDirSize] = {};
    GetWindowTextW(pathEdit_, typed, kInstallDirSize);
    if (!WideToNarrow(typed, gInstallSettings.installDir, kInstallDirSize)) gInstallSettings.installDir[0] = '\0';

    TypedPathProbe probe(typed);
    const PathVerdict verdict = ValidateCustomPath(trigger, gInstallSettings.installDir, kInstallDirSize, probe);
    if (verdict != PathVerdict::kAccepted) {
        if (const wchar_t* message = CustomPathMessage(trigger, verdict)) ShowMessage(message);
        return;
    }
    request.Start();
    gInstallSettings.createShortcuts = shortcuts_.FrameIndex() == 1;
    gInstallSettings.autoRun = autoRun_.FrameIndex() == 1;
    fader_.Start(Hwnd(), skin::kTimerFadeOut, 1);
    ThirdMainDlg progress;
    progress.Show(GetActiveWindow());
}

void SecondMainDlg::Browse() {
    if (InstallHasStarted()) return;  // installDir is the job's now
    const ScopedComInit com;
    BROWSEINFOW info = {};
    info.hwndOwner = Hwnd();
    info.lpszTitle = kBrowseTitle;
    info.ulFlags = BIF_RETURNONLYFSDIRS;
    const ScopedItemList chosen(SHBrowseForFolderW(&info));
    if (chosen.Get() && !TakeBrowsedFolder(chosen.Get())) ShowMessage(kPathMissingAgainText);
    ShowInstallDir();
}

void SecondMainDlg::GoBack() {
    if (InstallHasStarted()) return;
    RECT place = {};
    GetWindowRect(Hwnd(), &place);
    PostMessageW(welcome_, WM_SHOWWINDOW, skin::kShowBackMarker, PackBackPosition(place.left, place.top));
    fader_.Start(Hwnd(), skin::kTimerFadeOutEndDialog, 1);
}

void SecondMainDlg::AskToCancel() {
    CQuitDlg quit;
    if (quit.Show(GetActiveWindow()) != kQuitConfirmed) return;
    NotifyProgressObservers(kProgressCancelled);
    fader_.Start(Hwnd(), skin::kTimerFadeOutExit, 1);
}
