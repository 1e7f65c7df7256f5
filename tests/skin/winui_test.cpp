// The window layer: message maps, message loops, dialogs on templates.
#include <gtest/gtest.h>

#include <string>
#include <thread>
#include <vector>

#include "skin/SkinIds.h"
#include "winui/DialogImpl.h"
#include "winui/DialogTemplate.h"
#include "winui/MessageLoop.h"
#include "winui/MessageMap.h"
#include "winui/Module.h"
#include "winui/WindowImpl.h"

namespace {

constexpr UINT kAsk = WM_APP + 1;
constexpr UINT kNobody = WM_APP + 2;

// Three handlers for one message: the first declines, the second answers, the third is never asked.
class MappedWindow : public winui::WindowImpl {
public:
    std::string calls;

protected:
    bool ProcessWindowMessage(UINT message, WPARAM wParam, LPARAM lParam, LRESULT& result) override {
        static const winui::MessageEntry<MappedWindow> kMap[] = {
            {kAsk, &MappedWindow::OnDecline},
            {kAsk, &MappedWindow::OnAnswer},
            {kAsk, &MappedWindow::OnNeverReached},
            {kNobody, &MappedWindow::OnDecline},
        };
        return winui::DispatchMessageMap(this, kMap, message, wParam, lParam, result);
    }

private:
    LRESULT OnDecline(WPARAM, LPARAM, bool& handled) {
        calls += "decline ";
        handled = false;
        return 99;
    }
    LRESULT OnAnswer(WPARAM wParam, LPARAM, bool&) {
        calls += "answer ";
        return static_cast<LRESULT>(wParam) * 2;
    }
    LRESULT OnNeverReached(WPARAM, LPARAM, bool&) {
        calls += "third ";
        return 0;
    }
};

TEST(MessageMap, FirstHandlerThatTakesTheMessageWinsAndTheRestGoToTheStaticControl) {
    MappedWindow window;
    ASSERT_NE(window.Create(nullptr, RECT{0, 0, 50, 20}, L"text", WS_POPUP, 0, 0), nullptr);
    EXPECT_EQ(winui::WindowImpl::FromHandle(window.Hwnd()), &window);
    EXPECT_EQ(SendMessageW(window.Hwnd(), kAsk, 21, 0), 42);
    EXPECT_EQ(window.calls, "decline answer ");
    window.calls.clear();
    EXPECT_EQ(SendMessageW(window.Hwnd(), kNobody, 0, 0), 0) << "the declined message reached the default";
    EXPECT_EQ(window.calls, "decline ");
    // Unmapped messages reach the static control underneath.
    SetWindowTextW(window.Hwnd(), L"静态");
    wchar_t text[16] = {};
    GetWindowTextW(window.Hwnd(), text, 16);
    EXPECT_STREQ(text, L"静态");
    wchar_t className[32] = {};
    GetClassNameW(window.Hwnd(), className, 32);
    EXPECT_STREQ(className, winui::WindowImpl::ClassName());
}

TEST(MessageMap, TheObjectLetsGoOfItsWindowWhenEitherEnds) {
    HWND handle = nullptr;
    {
        MappedWindow window;
        handle = window.Create(nullptr, RECT{0, 0, 50, 20}, L"", WS_POPUP, 0, 0);
        ASSERT_TRUE(IsWindow(handle));
    }
    EXPECT_FALSE(IsWindow(handle)) << "the object's end destroys its window";
    MappedWindow window;
    handle = window.Create(nullptr, RECT{0, 0, 50, 20}, L"", WS_POPUP, 0, 0);
    DestroyWindow(handle);
    EXPECT_EQ(window.Hwnd(), nullptr);
    EXPECT_EQ(winui::WindowImpl::FromHandle(handle), nullptr);
}

// Records the private messages it sees; as an idle handler it posts the test's messages the
// first time the queue runs dry, so the loop only ends when idle time came.
class Recorder : public winui::MessageFilter, public winui::IdleHandler {
public:
    Recorder(std::string name, std::string& log, UINT consumes) : name_(name), log_(log), consumes_(consumes) {}
    bool PreTranslateMessage(MSG* message) override {
        if (message->message < WM_APP) return false;
        log_ += name_ + std::to_string(message->message - WM_APP) + " ";
        return message->message == consumes_;
    }
    bool OnIdle() override {
        if (idleCalls++ == 0) {
            for (const UINT message : toPost) PostThreadMessageW(GetCurrentThreadId(), message, 0, 0);
            PostQuitMessage(7);
        }
        return false;
    }
    int idleCalls = 0;
    std::vector<UINT> toPost;

private:
    std::string name_;
    std::string& log_;
    UINT consumes_;
};

// Ends a loop whose idle handlers never ran.
void CALLBACK GiveUp(HWND, UINT, UINT_PTR, DWORD) { PostQuitMessage(99); }

TEST(MessageLoop, FiltersLatestFirstAConsumedMessageIsNotDispatchedIdleRuns) {
    std::string log;
    Recorder first("A", log, 0), second("B", log, kAsk);
    winui::MessageLoop loop;
    ASSERT_TRUE(winui::Module::AddMessageLoop(&loop));
    EXPECT_EQ(winui::Module::GetMessageLoop(), &loop);
    winui::MessageLoop* elsewhere = &loop;
    std::thread([&elsewhere] { elsewhere = winui::Module::GetMessageLoop(); }).join();
    EXPECT_EQ(elsewhere, nullptr) << "another thread sees this thread's loop";
    loop.AddMessageFilter(&first);
    loop.AddMessageFilter(&second);
    loop.AddIdleHandler(&first);
    first.toPost = {kAsk, kNobody};
    const UINT_PTR safety = SetTimer(nullptr, 0, 10000, &GiveUp);

    EXPECT_EQ(loop.Run(), 7);
    EXPECT_EQ(log, "B1 B2 A2 ");
    EXPECT_EQ(first.idleCalls, 1) << "idle again without new input";

    loop.RemoveMessageFilter(&second);
    log.clear();
    PostThreadMessageW(GetCurrentThreadId(), kAsk, 0, 0);
    PostQuitMessage(0);
    EXPECT_EQ(loop.Run(), 0);
    EXPECT_EQ(log, "A1 ");
    KillTimer(nullptr, safety);
    winui::Module::RemoveMessageLoop();
    EXPECT_EQ(winui::Module::GetMessageLoop(), nullptr);
}

// Ends itself from WM_INITDIALOG with the parameter it was given.
class EchoDialog : public winui::DialogImpl {
public:
    DWORD style = 0;
    DWORD exStyle = 0;
    RECT rect = {};

protected:
    bool ProcessWindowMessage(UINT message, WPARAM, LPARAM lParam, LRESULT& result) override {
        if (message != WM_INITDIALOG) return false;
        style = static_cast<DWORD>(GetWindowLongPtrW(Hwnd(), GWL_STYLE));
        exStyle = static_cast<DWORD>(GetWindowLongPtrW(Hwnd(), GWL_EXSTYLE));
        GetClientRect(Hwnd(), &rect);
        EndDialog(lParam);
        result = TRUE;
        return true;
    }
};

TEST(Dialogs, ModalOnEachResourceTemplateAndInMemory) {
    struct Case {
        UINT id;
        bool topmost;
        bool large;
    };
    const Case cases[] = {{skin::kTemplateWelcome, false, true},       {skin::kTemplateCustomInstall, false, true},
                          {skin::kTemplateProgress, false, true},      {skin::kTemplateFinish, true, false},
                          {skin::kTemplateCancelConfirm, false, false}, {skin::kTemplateMessage, false, false}};
    for (const Case& c : cases) {
        EchoDialog dialog;
        EXPECT_EQ(dialog.DoModal(nullptr, c.id, 1234), 1234) << c.id;
        EXPECT_EQ(dialog.Hwnd(), nullptr);
        EXPECT_TRUE(dialog.style & WS_POPUP) << c.id;
        EXPECT_FALSE(dialog.style & (WS_CAPTION | WS_SYSMENU | WS_THICKFRAME | WS_BORDER)) << c.id;
        EXPECT_EQ((dialog.exStyle & WS_EX_TOPMOST) != 0, c.topmost) << c.id;
        // 367x246 against 187x102 dialog units: the large windows are about twice the size.
        const LONG width = dialog.rect.right;
        EXPECT_GT(width, 0) << c.id;
        EXPECT_EQ(width > 450, c.large) << c.id << " width " << width;
    }
    EchoDialog inMemory;
    const winui::DialogTemplate empty(WS_POPUP | DS_SETFONT, WS_EX_TOOLWINDOW, 100, 60);
    EXPECT_EQ(inMemory.DoModal(nullptr, empty.Get(), 55), 55);
    EXPECT_TRUE(inMemory.exStyle & WS_EX_TOOLWINDOW);
}

class ModelessDialog : public winui::DialogImpl {
public:
    int initCalls = 0;
    bool destroyed = false;

protected:
    bool ProcessWindowMessage(UINT message, WPARAM, LPARAM, LRESULT& result) override {
        if (message == WM_INITDIALOG) ++initCalls;
        if (message == WM_DESTROY) destroyed = true;
        result = 0;
        return false;
    }
};

TEST(Dialogs, ModelessLivesUntilEndedOrDestroyedWithItsObject) {
    ModelessDialog dialog;
    const HWND window = dialog.Create(nullptr, skin::kTemplateWelcome);
    ASSERT_NE(window, nullptr);
    EXPECT_EQ(dialog.Hwnd(), window);
    EXPECT_EQ(dialog.initCalls, 1);
    EXPECT_FALSE(dialog.IsModal());
    EXPECT_TRUE(dialog.EndDialog(0));
    EXPECT_TRUE(dialog.destroyed);
    EXPECT_FALSE(IsWindow(window));
    EXPECT_EQ(dialog.Hwnd(), nullptr);

    HWND second = nullptr;
    {
        ModelessDialog scoped;
        second = scoped.Create(nullptr, skin::kTemplateMessage);
        ASSERT_TRUE(IsWindow(second));
    }
    EXPECT_FALSE(IsWindow(second));
}

}  // namespace
