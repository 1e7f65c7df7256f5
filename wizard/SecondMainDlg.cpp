#include "wizard/SecondMainDlg.h"

#include <shlobj.h>

#include <cstdlib>
#include <cstring>

#include "base/code_page.h"
#include "base/handles.h"
#include "engine/build_settings.h"
#include "engine/file_system.h"
#include "engine/drive_install_space.h"
#include "engine/held_install_folder.h"
#include "engine/install_dir_judge.h"
#include "engine/install_space.h"
#include "engine/install_settings.h"
#include "skin/AccessibleWindow.h"
#include "skin/ControlSupport.h"
#include "skin/SkinIds.h"
#include "skin/SkinStyle.h"
#include "skin/SkinWindow.h"
#include "winui/MessageMap.h"
#include "wizard/CCommonDlg.h"
#include "wizard/ThirdMainDlg.h"
#include "wizard/back_position.h"
#include "wizard/drive_space.h"
#include "wizard/install_request.h"
#include "wizard/running_product_check.h"
#include "wizard/wizard_messages.h"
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
// The painted label "安装到:" without its colon, as a reader names the box.
constexpr wchar_t kPathBoxName[] = L"安装到";

// The system and the user, asked about the path as it was typed; the folder is made and held in
// the full form the judge gives the checked directory, which then replaces it.
class TypedPathProbe : public PathProbe {
public:
    TypedPathProbe(const wchar_t* typed, char (&dir)[kInstallDirSize]) : typed_(typed), dir_(dir) {}
    bool Exists() override { return PathExists(typed_); }
    bool ConfirmOverwrite() override {
        CCommonDlg question(kExistingFolderQuestion, kMessageYesNo);
        return question.Show(GetActiveWindow()) == kAnswerYes;
    }
    // A drive that does not exist or is not ready has no folders to make: the path message.
    bool CreateFolders() override {
        return DriveIsReady(typed_) && JudgeAndHoldInstallDir(dir_, kInstallDirSize) == DirVerdict::Accepted;
    }
    float FreeMegabytes() override { return DriveFreeMegabytes(typed_); }

private:
    const wchar_t* typed_;
    char (&dir_)[kInstallDirSize];
};

// The folder browser's answer, given back to the shell's allocator.
using ScopedItemList = TaskMemory<PIDLIST_ABSOLUTE>;

// The chosen folder as the window's new directory; false, leaving dir alone, when it cannot be
// one (not a file-system path, or too long with the product folder added).
bool TakeBrowsedFolder(PIDLIST_ABSOLUTE list, char (&dir)[kInstallDirSize]) {
    // SHGetPathFromIDListW takes no buffer size and expects room for MAX_PATH characters.
    wchar_t chosen[MAX_PATH] = {};
    if (!SHGetPathFromIDListW(list, chosen)) return false;
    char narrow[kInstallDirSize];
    if (!WideToNarrow(chosen, narrow, kInstallDirSize)) return false;
    // Composed in a buffer of its own, so that a failure halfway leaves the caller's directory as
    // it was.
    char composed[kInstallDirSize] = {};
    if (!ComposeBrowsedInstallDir(narrow, kBuildSettings.productFolder, composed, kInstallDirSize)) return false;
    std::memcpy(dir, composed, kInstallDirSize);
    return true;
}

}  // namespace

SecondMainDlg::SecondMainDlg(const CustomInstallStart& start) : welcome_(start.welcome) {
    // When the copy fails the window starts with an empty directory instead of a cut-off path,
    // which would name a different folder.
    if (!CopyBounded(dir_, kInstallDirSize, start.installDir)) dir_[0] = '\0';
}

INT_PTR SecondMainDlg::Show(HWND owner) {
    return DoModal(owner, skin::kTemplateCustomInstall, reinterpret_cast<LPARAM>(welcome_));
}

DWORD WINAPI SecondMainDlg::ThreadMain(LPVOID start) {
    // The constructor copies what it needs from the start record, which belongs to the welcome
    // window. The dialog itself lives on this thread's stack until its modal loop ends.
    SecondMainDlg dialog(*static_cast<const CustomInstallStart*>(start));
    // GetActiveWindow looks only at the calling thread's windows, so on this new thread it
    // normally gives null and the dialog has no owner.
    dialog.Show(GetActiveWindow());
    return 0;
}

bool SecondMainDlg::ProcessWindowMessage(UINT message, WPARAM wParam, LPARAM lParam, LRESULT& result) {
    using Entries = winui::MessageEntries<SecondMainDlg>;
    static const winui::MessageEntry<SecondMainDlg> kMap[] = {
        Entries::Plain<WM_DESTROY, &SecondMainDlg::OnDestroy>(),
        Entries::InitDialog<&SecondMainDlg::OnInitDialog>(),
        Entries::Command<&SecondMainDlg::OnCommand>(),
        Entries::CtlColor<WM_CTLCOLOREDIT, &SecondMainDlg::OnCtlColorEdit>(),
        Entries::Plain<kMsgPathBoxFull, &SecondMainDlg::OnPathBoxFull>(),
        skin::ClickEntry<SecondMainDlg, &SecondMainDlg::OnClick>(),
        Entries::EraseBkgnd<&SecondMainDlg::EraseBackground>(),
    };
    return winui::DispatchMessageMap(this, kMap, message, wParam, lParam, result) ||
           ProcessSharedMessage(message, wParam, lParam, result);
}

bool SecondMainDlg::OnDestroy() { return true; }

bool SecondMainDlg::OnInitDialog() {
    SetUpWindow(welcome_, kBuildSettings.appTitle);
    CreateControls();
    pathFont_.Reset(skin::CreateSkinFont(skin::kFontLabel));
    SendMessageW(pathEdit_, WM_SETFONT, reinterpret_cast<WPARAM>(pathFont_.Get()), TRUE);
    // Limits what the user types or pastes; text set by the program, as in ShowInstallDir, is not
    // cut by it.
    SendMessageW(pathEdit_, EM_LIMITTEXT, kPathBoxLimit, 0);
    ShowInstallDir();
    return true;
}

void SecondMainDlg::CreateControls() {
    const HWND window = Hwnd();
    CreateLogo();
    CreateCaptionButtons(L"minisizeButton");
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
    skin::NameSystemControl(pathEdit_, kPathBoxName);
    back_.Create(window, RECT{20, 360, 70, 384}, L"backButton", kControlStyle, 0, kIdBack, skin::kPictureBack);
    skin::SetTabOrder(window, {minimise_.Hwnd(), close_.Hwnd(), pathEdit_, browse_.Hwnd(), shortcuts_.Hwnd(),
                               autoRun_.Hwnd(), install_.Hwnd(), back_.Hwnd()});
    skin::FocusOnOpen(window, install_.Hwnd());
}

void SecondMainDlg::ShowInstallDir() {
    wchar_t text[kInstallDirSize];
    // A directory that cannot be converted shows as an empty box.
    if (!NarrowToWide(dir_, text, kInstallDirSize)) text[0] = L'\0';
    SetWindowTextW(pathEdit_, text);
}

bool SecondMainDlg::OnCommand(UINT id, UINT code, HWND) {
    if (id == kIdPathEdit && code == EN_CHANGE) {
        InvalidateRect(pathEdit_, nullptr, TRUE);  // the borderless box repaints its whole ground
        return true;
    }
    if (id == kIdPathEdit && code == EN_MAXTEXT) {
        // The box keeps its limit; what did not fit is not dropped silently.
        PostMessageW(Hwnd(), kMsgPathBoxFull, 0, 0);
        return true;
    }
    if (id == IDOK) {
        OnEnter();
        return true;
    }
    return false;
}

bool SecondMainDlg::OnPathBoxFull() {
    CCommonDlg::ShowMessage(kPathMissingAgainText);
    SetFocus(pathEdit_);
    return true;
}

// Enter (IDOK from the dialog manager) in the path box or on the install button runs the Enter
// check and installs; on any other control it does what Space does there, so Enter on back goes
// back and on close asks to cancel instead of installing into the folder the user was leaving.
void SecondMainDlg::OnEnter() {
    const HWND focus = GetFocus();
    const bool onOtherControl = focus && IsChild(Hwnd(), focus) && focus != pathEdit_ && focus != install_.Hwnd();
    if (onOtherControl) return skin::PressFocusedControl(Hwnd());
    Install(PathTrigger::kEnterKey);
}

HBRUSH SecondMainDlg::OnCtlColorEdit(HDC dc, HWND) {
    SetTextColor(dc, kPathBoxText);
    return static_cast<HBRUSH>(GetStockObject(WHITE_BRUSH));
}

// The caption buttons are the base's.
bool SecondMainDlg::OnClick(UINT controlId) {
    switch (controlId) {
        case kIdInstall: Install(PathTrigger::kInstallButton); return true;
        case kIdBrowse: Browse(); return true;
        case kIdBack: GoBack(); return true;
        default: return false;
    }
}

void SecondMainDlg::Install(PathTrigger trigger) {
    if (leaving_) return;
    InstallRequest request;
    if (!request.Taken()) return;
    if (RunningProductRefusedToTerminate()) std::exit(0);
    wchar_t typed[kInstallDirSize] = {};
    GetWindowTextW(pathEdit_, typed, kInstallDirSize);
    if (!WideToNarrow(typed, dir_, kInstallDirSize)) dir_[0] = '\0';

    TypedPathProbe probe(typed, dir_);
    const uint64_t needed = EditionInstallSpace(typed);
    const PathVerdict verdict =
        ValidateCustomPath(trigger, dir_, kInstallDirSize, float(BytesAsMegabytes(needed)), probe);
    if (verdict != PathVerdict::kAccepted) {
        LetGoOfInstallFolder();  // a folder made for the checks goes again when one refuses
        if (verdict == PathVerdict::kDiskSpace) return CCommonDlg::ShowDiskSpaceMessage(needed);
        if (const wchar_t* message = CustomPathMessage(trigger, verdict)) CCommonDlg::ShowMessage(message);
        return;
    }
    request.Start();
    std::memcpy(gInstallSettings.installDir, dir_, kInstallDirSize);
    gInstallSettings.createShortcuts = shortcuts_.FrameIndex() == 1;
    gInstallSettings.autoRun = autoRun_.FrameIndex() == 1;
    StartFade(skin::kTimerFadeOut);
    ThirdMainDlg progress;
    progress.Show(GetActiveWindow());
}

void SecondMainDlg::Browse() {
    // Held while the browser is open: a browse while another window checks its directory, or
    // after the install started, changes nothing, and no install starts from under the browser.
    if (leaving_) return;
    InstallRequest request;
    if (!request.Taken()) return;
    // The folder browser needs COM on this thread. Declared before the item list, so the list is
    // freed first and COM is closed after it.
    const ScopedComInit com;
    BROWSEINFOW info = {};
    info.hwndOwner = Hwnd();
    info.lpszTitle = kBrowseTitle;
    info.ulFlags = BIF_RETURNONLYFSDIRS;
    const ScopedItemList chosen(SHBrowseForFolderW(&info));
    // Cancelling gives a null list: no message then, and dir_ is kept.
    if (chosen.Get() && !TakeBrowsedFolder(chosen.Get(), dir_)) CCommonDlg::ShowMessage(kPathMissingAgainText);
    // Runs after a cancel too, so the box shows dir_ again. With C:\A in dir_ and D:\B typed but
    // not installed, cancelling brings back C:\A.
    ShowInstallDir();
}

void SecondMainDlg::GoBack() {
    // Not while this window's own install is being checked (its question is open) or another
    // one is: the directory being checked is the one installed into. Once back is chosen no
    // install follows from this window.
    if (leaving_) return;
    const InstallRequest request;
    if (!request.Taken()) return;
    // The request ends with this method, but the window stays up while it fades; this flag keeps
    // later clicks and Enter from starting anything.
    leaving_ = true;
    RECT place = {};
    GetWindowRect(Hwnd(), &place);
    // Posted, not sent, since the welcome window belongs to another thread and this one need not
    // wait for it. The marker in wParam sets the message apart from an ordinary show or hide;
    // FirstMainDlg::OnShowWindow then unpacks the corner and moves its window there.
    PostMessageW(welcome_, WM_SHOWWINDOW, kShowBackMarker, PackBackPosition(place.left, place.top));
    // This fade also ends the dialog, which lets Show return and the thread finish.
    StartFade(skin::kTimerFadeOutEndDialog);
}
