// Shows the skinned window grounds and every control on the screen, one scene at a time:
//   skin_gallery.exe welcome|custom|progress|dialogs [HOLD_MS]
// Each window fades in at a fixed place; "ready" goes to standard output when all are shown.
// With HOLD_MS the gallery ends that long after; without, it stays until a close button or Esc.
#include <windows.h>
#include <shellapi.h>

#include <cstdio>
#include <cwchar>
#include <memory>
#include <vector>

#include "skin/BackgroundCache.h"
#include "skin/CAlphaImage.h"
#include "skin/CCheckButton.h"
#include "skin/CFirstBkgnd.h"
#include "skin/CNormalImage.h"
#include "skin/CPercentStatic.h"
#include "skin/CPngButton.h"
#include "skin/CSecondBkgnd.h"
#include "skin/CTextButton.h"
#include "skin/CThirdBkgnd.h"
#include "skin/Fade.h"
#include "skin/ProgressBar.h"
#include "skin/SkinIds.h"
#include "skin/SkinStyle.h"
#include "skin/SkinWindow.h"
#include "winui/DialogImpl.h"
#include "winui/MessageLoop.h"
#include "winui/MessageMap.h"
#include "winui/Module.h"

namespace {

// Opens the windows of one named scene, fades in the layered ones and runs a message loop until
// something posts a quit. Creating a window reaches OnInitDialog, which sizes and places it and
// then calls the subclass's SetUp for its controls and ground. Showing it starts the fade timer,
// and the tick that finishes the fade calls CountShown; windows without a fade call it at the end
// of SetUp. Two globals compare the windows shown with those expected and trigger the ready line.
// Erase messages go to a background mix-in or a cached ground before the shared message map sees
// them.
constexpr DWORD kButton = WS_CHILD | WS_VISIBLE | SS_NOTIFY;
constexpr DWORD kImage = WS_CHILD | WS_VISIBLE;
constexpr UINT_PTR kTimerHold = 1;
constexpr wchar_t kPath[] = L"C:\\Program Files\\vemtar_va2";
constexpr char kTitle[] = "Vemtar\xB0\xB2\xD7\xB0";  // "Vemtar安装", code page 936

int g_shownWindows = 0;
int g_windowsToShow = 0;

// Turns a position and size into the edges a RECT needs: At(512, 0, 30, 19) is {512, 0, 542, 19}.
RECT At(int x, int y, int width, int height) { return RECT{x, y, x + width, y + height}; }

// What every gallery window does: set-up steps, fade-in, drag, close on its close button.
class GalleryWindow : public winui::DialogImpl {
public:
    GalleryWindow(UINT templateId, POINT place, SIZE size, bool layered, const skin::FadeCurve& curve)
        : templateId_(templateId), place_(place), size_(size), layered_(layered), fader_(curve) {}
    // Derived parts are already gone here, so messages sent during destruction reach this class's
    // ProcessWindowMessage and not an override. A subclass whose members are needed until the
    // window is gone must destroy it in its own destructor, as SmallWindow does.
    ~GalleryWindow() override {
        if (Hwnd()) DestroyWindow(Hwnd());
    }
    bool Open() { return Create(nullptr, templateId_) != nullptr; }

protected:
    bool ProcessWindowMessage(UINT message, WPARAM wParam, LPARAM lParam, LRESULT& result) override {
        // One table serves every window of this type. It holds member pointers, and the object is
        // supplied at dispatch, so nothing in it depends on the first caller.
        static const winui::MessageEntry<GalleryWindow> kMap[] = {
            {WM_INITDIALOG, &GalleryWindow::OnInitDialog}, {WM_SHOWWINDOW, &GalleryWindow::OnShowWindow},
            {WM_TIMER, &GalleryWindow::OnTimer},           {WM_LBUTTONDOWN, &GalleryWindow::OnLButtonDown},
            {WM_LBUTTONUP, &GalleryWindow::OnLButtonUp},
        };
        return winui::DispatchMessageMap(this, kMap, message, wParam, lParam, result);
    }
    // The window's own controls and ground, made in WM_INITDIALOG.
    virtual void SetUp() = 0;

    UINT templateId_;
    POINT place_;
    SIZE size_;
    // Chooses how the window is counted as shown: by the end of its fade when set, otherwise by
    // its own SetUp.
    bool layered_;
    skin::Fader fader_;
    bool counted_ = false;
    skin::CPngButton minimise_, close_;

    // Optional for a subclass: the progress window does not call it and so has no close button of
    // its own. The x positions suit a 550-pixel window, with the close button ending at 512 + 30 =
    // 542.
    void AddCaptionButtons() {
        minimise_.Create(Hwnd(), At(480, 0, 30, 20), L"minisizeButton", kButton, 0, skin::kIdMinimise,
                         skin::kPictureMinimise);
        close_.Create(Hwnd(), At(512, 0, 30, 19), L"closeButton", kButton, 0, skin::kIdClose, skin::kPictureClose);
    }

private:
    LRESULT OnInitDialog(WPARAM, LPARAM, bool&) {
        // The final size is set before SetUp, since grounds and window regions are built there.
        // The layered style is also in place before the window is first shown and its fade starts.
        skin::SetWindowSize(Hwnd(), size_.cx, size_.cy);
        SetWindowPos(Hwnd(), nullptr, place_.x, place_.y, 0, 0, SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
        if (layered_) skin::AddLayeredStyle(Hwnd());
        skin::SetWindowIcons(Hwnd());
        skin::SetWindowTitle(Hwnd(), kTitle);
        SetUp();
        return TRUE;
    }
    LRESULT OnShowWindow(WPARAM, LPARAM, bool& handled) {
        // The fade starts on showing rather than in set-up, so it does not run while the window is
        // still hidden. Clearing handled lets default processing see the message too.
        if (layered_) fader_.Start(Hwnd(), skin::kTimerFadeIn, 1);
        handled = false;
        return 0;
    }
    LRESULT OnTimer(WPARAM id, LPARAM, bool&) {
        // The id is tested first, so another timer cannot advance the fade. A true result from
        // TickIn is taken as the end of the fade.
        if (id == skin::kTimerFadeIn && fader_.TickIn(Hwnd(), skin::kTimerFadeIn)) CountShown();
        return 0;
    }
    LRESULT OnLButtonDown(WPARAM, LPARAM lParam, bool& handled) {
        skin::BeginDrag(Hwnd(), lParam);
        handled = false;
        return 0;
    }
    LRESULT OnLButtonUp(WPARAM, LPARAM lParam, bool&) {
        // lParam is read as the id of the control that was clicked, not as mouse coordinates. Ids
        // without a case here, such as 2000 of the install button, have no effect.
        if (lParam == skin::kIdClose) PostQuitMessage(0);
        if (lParam == skin::kIdMinimise) ShowWindow(Hwnd(), SW_MINIMIZE);
        return 0;
    }

public:
    void CountShown() {
        // Counts a window once, even if it is shown and faded in again, so the total cannot reach
        // the target early.
        if (counted_) return;
        counted_ = true;
        if (++g_shownWindows == g_windowsToShow) {
            std::printf("ready\n");
            // Output to a pipe or file is buffered, and the gallery keeps running, so without the
            // flush a waiting reader would not see the line yet.
            std::fflush(stdout);
        }
    }
};

// Dispatches WM_ERASEBKGND to a background mix-in, the rest to the gallery window.
template <class Window, template <class> class Ground>
class LargeWindow : public GalleryWindow, public Ground<Window> {
public:
    explicit LargeWindow(UINT templateId)
        : GalleryWindow(templateId, POINT{20, 20}, SIZE{550, 400}, true, skin::kWindowFade) {}

protected:
    bool ProcessWindowMessage(UINT message, WPARAM wParam, LPARAM lParam, LRESULT& result) override {
        if (message == WM_ERASEBKGND) {
            // For this message wParam carries the DC to draw on. The result 1 tells Windows that
            // the background is done, so it is not erased again over the ground.
            Ground<Window>::EraseBackground(reinterpret_cast<HDC>(wParam));
            result = 1;
            return true;
        }
        return GalleryWindow::ProcessWindowMessage(message, wParam, lParam, result);
    }
};

class WelcomeWindow : public LargeWindow<WelcomeWindow, skin::CFirstBkgnd> {
public:
    WelcomeWindow() : LargeWindow(skin::kTemplateWelcome) {}
    skin::WelcomeTexts GetWelcomeTexts() const {
        // pathSize_ is zero until SetUp has measured the path, so the texts are complete only
        // after WM_INITDIALOG.
        return skin::WelcomeTexts{kPath, pathSize_, L"Vemtar 出品", L"股票代码 000000"};
    }

protected:
    void SetUp() override {
        AddCaptionButtons();
        logo_.Create(Hwnd(), At(20, 15, 220, 35), L"LOGO", kImage, 0, skin::kIdImage, skin::kPictureLogo);
        notice_.Create(Hwnd(), At(155, 95, 240, 73), L"NOTICE", kImage, 0, skin::kIdImage, skin::kPictureWelcomeText);
        install_.Create(Hwnd(), At(173, 190, 204, 66), L"installButton", kButton, 0, 2000, skin::kPictureQuickInstall);
        consent_.Create(Hwnd(), At(160, 330, 110, 17), L"checkButton", kButton, 0, 2004, L"我已阅读并同意");
        link_.Create(Hwnd(), At(270, 330, 50, 17), L"protocol", kButton, 0, 2006);
        custom_.Create(Hwnd(), At(440, 330, 73, 24), L"customInstall", kButton, 0, 2003, skin::kPictureCustomLink);
        const WindowDc dc(Hwnd());
        const Font font(skin::CreateSkinFont(skin::kFontSmall));
        // Without the font selected, the extent would be that of the DC's default font. The
        // selection is declared after the font and the DC, so it ends before either of them is
        // released.
        const SelectedObject selected(dc.Get(), font.Get());
        GetTextExtentPoint32W(dc.Get(), kPath, lstrlenW(kPath), &pathSize_);
    }

private:
    SIZE pathSize_ = {};
    skin::CAlphaImage logo_, notice_;
    skin::CPngButton install_, custom_;
    skin::CCheckButton consent_;
    skin::CTextButton link_;
};

class CustomWindow : public LargeWindow<CustomWindow, skin::CSecondBkgnd> {
public:
    CustomWindow() : LargeWindow(skin::kTemplateCustomInstall) {}

protected:
    void SetUp() override {
        AddCaptionButtons();
        logo_.Create(Hwnd(), At(20, 15, 220, 35), L"LOGO", kImage, 0, skin::kIdImage, skin::kPictureLogo);
        change_.Create(Hwnd(), At(430, 145, 76, 32), L"PngButton", kButton, 0, 2007, skin::kPictureChangePath);
        shortcuts_.Create(Hwnd(), At(110, 200, 140, 17), L"quicklaunch", kButton, 0, 2009, L"创建桌面快捷方式");
        autorun_.Create(Hwnd(), At(280, 200, 110, 17), L"autorun", kButton, 0, 2010, L"开机启动");
        next_.Create(Hwnd(), At(203, 290, 144, 48), L"PngButton", kButton, 0, 2008, skin::kPictureNext);
        back_.Create(Hwnd(), At(20, 360, 50, 24), L"backButton", kButton, 0, 2011, skin::kPictureBack);
    }

private:
    skin::CAlphaImage logo_;
    skin::CPngButton change_, next_, back_;
    skin::CCheckButton shortcuts_, autorun_;
};

class ProgressWindow : public LargeWindow<ProgressWindow, skin::CThirdBkgnd> {
public:
    ProgressWindow() : LargeWindow(skin::kTemplateProgress) {}

protected:
    void SetUp() override {
        logo_.Create(Hwnd(), At(20, 15, 220, 35), L"LOGO", kImage, 0, skin::kIdImage, skin::kPictureLogo);
        mascot_.Create(Hwnd(), At(40, 70, 470, 170), L"LOGO", kImage, 0, skin::kIdImage, skin::kPictureMascot);
        percent_.Create(Hwnd(), At(25, 262, 60, 40), L"percentStatic", WS_CHILD | WS_VISIBLE, 0, 0);
        percent_.SetPercent(42);
        // The rectangle is 524 - 519 = 5 wide and 354 - 341 = 13 high, the same size that SetImage
        // is given; change them together. WS_VISIBLE is left out, unlike for the other controls.
        endCap_.Create(Hwnd(), RECT{519, 341, 524, 354}, L"progress", WS_CHILD, 0, skin::kIdImage);
        endCap_.SetImage(skin::kPictureBarEnd, 5, 13);
        const WindowDc dc(Hwnd());
        // The bar is prepared during set-up because the first WM_PAINT already draws it.
        bar_.Create(dc.Get());
    }
    bool ProcessWindowMessage(UINT message, WPARAM wParam, LPARAM lParam, LRESULT& result) override {
        // The shared handling runs first, and WM_PAINT is then answered here whatever it returned.
        const bool handled = LargeWindow::ProcessWindowMessage(message, wParam, lParam, result);
        if (message == WM_PAINT) {
            PAINTSTRUCT paint = {};
            // Beginning the paint makes Windows send WM_ERASEBKGND when the background needs it.
            // That re-enters this method and draws the ground, so the bar drawn afterwards lies on
            // top.
            const PaintScope scope(Hwnd(), paint);
            bar_.Draw(scope.Get(), 250, 1);
            result = 0;
            return true;
        }
        return handled;
    }

private:
    skin::CAlphaImage logo_, mascot_;
    skin::CPercentStatic percent_;
    skin::CNormalImage endCap_;
    skin::ProgressBar bar_;
};

// The small windows: a picture ground built at set-up, cut corners, their buttons.
class SmallWindow : public GalleryWindow {
public:
    enum Kind { kCancel, kMessage, kFinish };
    // The finish window is the layered one, at 306 by 93 with its own fade. The other two kinds
    // are 300 by 150 and appear without fading.
    SmallWindow(Kind kind, POINT place)
        : GalleryWindow(kind == kCancel ? skin::kTemplateCancelConfirm
                                        : kind == kMessage ? skin::kTemplateMessage : skin::kTemplateFinish,
                        place, kind == kFinish ? SIZE{306, 93} : SIZE{300, 150}, kind == kFinish,
                        kind == kFinish ? skin::kFinishFade : skin::kWindowFade),
          kind_(kind) {}
    // The window and its text control go before the text's font.
    ~SmallWindow() override {
        // Destroys the window while ground_ and textFont_ still exist, so messages sent on the way
        // out can use them.
        if (Hwnd()) DestroyWindow(Hwnd());
    }

protected:
    void SetUp() override {
        // Returns before CountShown below: this kind is layered, and the end of its fade counts
        // it.
        if (kind_ == kFinish) {
            skin::BuildPictureGround(ground_, Hwnd(), skin::kPictureFinish);
            skin::ApplyRegion(Hwnd(), skin::FinishRegionPoints());
            return;
        }
        skin::ApplyRegion(Hwnd(), skin::DialogRegionPoints());
        if (kind_ == kCancel) {
            skin::BuildCancelGround(ground_, Hwnd());
            left_.Create(Hwnd(), At(60, 100, 72, 26), L"continue", kButton, 0, 1, skin::kPictureContinue);
            right_.Create(Hwnd(), At(168, 100, 72, 26), L"quit", kButton, 0, 2, skin::kPictureCancelInstall);
        } else {
            skin::BuildPictureGround(ground_, Hwnd(), skin::kPictureDialog);
            // The text spans x 20 to 280 of the 300-pixel window, so SS_CENTER centres it in the
            // whole dialog.
            text_ = CreateWindowExW(0, L"STATIC", L"安装目录不能为空，请重新选择。", WS_CHILD | WS_VISIBLE | SS_CENTER,
                                    20, 45, 260, 20, Hwnd(), nullptr, winui::Module::Instance(), nullptr);
            // WM_SETFONT passes a handle that the control goes on using without owning it, so the
            // font is a member and not a local of this method.
            textFont_.Reset(skin::CreateSkinFont(skin::kFontQuestion));
            SendMessageW(text_, WM_SETFONT, reinterpret_cast<WPARAM>(textFont_.Get()), FALSE);
            left_.Create(Hwnd(), At(60, 100, 72, 26), L"PngButton", kButton, 0, 1, skin::kPictureYes);
            right_.Create(Hwnd(), At(168, 100, 72, 26), L"PngButton", kButton, 0, 2, skin::kPictureNo);
        }
        // Not layered: shown at once.
        CountShown();
    }
    bool ProcessWindowMessage(UINT message, WPARAM wParam, LPARAM lParam, LRESULT& result) override {
        if (message == WM_ERASEBKGND) {
            ground_.CopyTo(reinterpret_cast<HDC>(wParam));
            result = 1;
            return true;
        }
        if (message == WM_CTLCOLORSTATIC) {
            // The message text lies on the dialog picture.
            SetBkMode(reinterpret_cast<HDC>(wParam), TRANSPARENT);
            SetTextColor(reinterpret_cast<HDC>(wParam), skin::kQuestionText);
            // A hollow brush with transparent text mode leaves the dialog picture visible behind
            // the letters. It is a stock object and needs no deletion.
            result = reinterpret_cast<LRESULT>(GetStockObject(NULL_BRUSH));
            return true;
        }
        return GalleryWindow::ProcessWindowMessage(message, wParam, lParam, result);
    }

private:
    Kind kind_;
    skin::BackgroundCache ground_;
    skin::CPngButton left_, right_;
    HWND text_ = nullptr;
    Font textFont_;
};

// A filter sees messages before they are dispatched, so Esc ends the gallery whichever window or
// control has the focus. Returning true stops the key there.
class EscapeFilter : public winui::MessageFilter {
public:
    bool PreTranslateMessage(MSG* message) override {
        if (message->message != WM_KEYDOWN || message->wParam != VK_ESCAPE) return false;
        PostQuitMessage(0);
        return true;
    }
};

// Runs on the gallery's own thread when the loop dispatches the timer message, so the quit reaches
// that same loop.
void CALLBACK EndHold(HWND, UINT, UINT_PTR, DWORD) { PostQuitMessage(0); }

// An unknown scene name gives an empty list, which wWinMain turns into exit code 2.
std::vector<std::unique_ptr<GalleryWindow>> MakeScene(const wchar_t* scene) {
    std::vector<std::unique_ptr<GalleryWindow>> windows;
    if (!lstrcmpW(scene, L"welcome")) windows.emplace_back(new WelcomeWindow);
    if (!lstrcmpW(scene, L"custom")) windows.emplace_back(new CustomWindow);
    if (!lstrcmpW(scene, L"progress")) windows.emplace_back(new ProgressWindow);
    if (!lstrcmpW(scene, L"dialogs")) {
        // The three windows do not overlap: the first ends at x = 320, 20 pixels before the second
        // at 340, and at y = 170, 20 pixels above the third at 190.
        windows.emplace_back(new SmallWindow(SmallWindow::kCancel, POINT{20, 20}));
        windows.emplace_back(new SmallWindow(SmallWindow::kMessage, POINT{340, 20}));
        windows.emplace_back(new SmallWindow(SmallWindow::kFinish, POINT{20, 190}));
    }
    return windows;
}

}  // namespace

int WINAPI wWinMain(HINSTANCE instance, HINSTANCE, PWSTR, int) {
    // Must come before any window is made, since the message dialog asks Module for the instance
    // when it creates its text.
    winui::Module::Init(instance);
    int argc = 0;
    LPWSTR* argv = CommandLineToArgvW(GetCommandLineW(), &argc);
    // scene may point into argv, so argv is not freed until the scene has been built.
    const wchar_t* scene = argc > 1 ? argv[1] : L"welcome";
    // _wtoi gives 0 for text that is not a number, which means the same as no hold time.
    const UINT hold = argc > 2 ? static_cast<UINT>(_wtoi(argv[2])) : 0;

    std::vector<std::unique_ptr<GalleryWindow>> windows = MakeScene(scene);
    // Set before any window opens, because the dialogs scene counts two of its three windows
    // during creation. A target still at 0 would never be matched.
    g_windowsToShow = static_cast<int>(windows.size());
    for (auto& window : windows) {
        if (!window->Open()) return 1;
        // Showing sends WM_SHOWWINDOW, which starts the fade of a layered window, and leaves the
        // focus where it was. UpdateWindow then paints at once instead of waiting for the loop.
        ShowWindow(window->Hwnd(), SW_SHOWNOACTIVATE);
        UpdateWindow(window->Hwnd());
    }
    LocalFree(argv);
    if (windows.empty()) return 2;
    // Without a window the timer calls EndHold directly. The time runs from here and not from the
    // ready line, so a hold shorter than the fade ends the gallery before it is printed.
    if (hold) SetTimer(nullptr, kTimerHold, hold, &EndHold);

    winui::MessageLoop loop;
    EscapeFilter escape;
    loop.AddMessageFilter(&escape);
    winui::Module::AddMessageLoop(&loop);
    const int code = loop.Run();
    // The loop is a local, so it is unregistered before it goes out of scope.
    winui::Module::RemoveMessageLoop();
    return code;
}
