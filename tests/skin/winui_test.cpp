// The window layer: message maps, message loops, dialogs on templates.
#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <thread>
#include <vector>

#include "skin/SkinIds.h"
#include "winui/DialogImpl.h"
#include "winui/DialogTemplate.h"
#include "winui/GrowableArray.h"
#include "winui/MessageLoop.h"
#include "winui/MessageMap.h"
#include "winui/Module.h"
#include "winui/WindowImpl.h"

namespace {

// Private messages from WM_APP upwards do not collide with system ones. Their distance from
// WM_APP, 1 and 2, is what Recorder writes to its log.
constexpr UINT kAsk = WM_APP + 1;
constexpr UINT kNobody = WM_APP + 2;

// Three handlers for one message: the first declines, the second answers, the third is never asked.
class MappedWindow : public winui::WindowImpl {
public:
    std::string calls;

protected:
    bool ProcessWindowMessage(UINT message, WPARAM wParam, LPARAM lParam, LRESULT& result) override {
        // One table serves all objects of the class, and its entries are tried from top to bottom,
        // so their order is part of what is tested.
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
        // The 99 must get lost: the return value of a handler that declines is not the answer to
        // the message.
        return 99;
    }
    LRESULT OnAnswer(WPARAM wParam, LPARAM, bool&) {
        calls += "answer ";
        // Doubling the parameter shows that it reached the handler and that the result reached the
        // sender.
        return static_cast<LRESULT>(wParam) * 2;
    }
    LRESULT OnNeverReached(WPARAM, LPARAM, bool&) {
        calls += "third ";
        return 0;
    }
};

// Follows one message through the table, then one that every handler declines, then one that is
// not in the table at all.
TEST(MessageMap, FirstHandlerThatTakesTheMessageWinsAndTheRestGoToTheStaticControl) {
    MappedWindow window;
    ASSERT_NE(window.Create(nullptr, RECT{0, 0, 50, 20}, L"text", WS_POPUP, 0, 0), nullptr);
    // The object can be found again from nothing but the window handle.
    EXPECT_EQ(winui::WindowImpl::FromHandle(window.Hwnd()), &window);
    EXPECT_EQ(SendMessageW(window.Hwnd(), kAsk, 21, 0), 42);
    EXPECT_EQ(window.calls, "decline answer ");
    window.calls.clear();
    // A 0 here means that the static control answered, since the declining handler returned 99.
    EXPECT_EQ(SendMessageW(window.Hwnd(), kNobody, 0, 0), 0) << "the declined message reached the default";
    EXPECT_EQ(window.calls, "decline ");
    // Unmapped messages reach the static control underneath.
    SetWindowTextW(window.Hwnd(), L"静态");
    wchar_t text[16] = {};
    GetWindowTextW(window.Hwnd(), text, 16);
    EXPECT_STREQ(text, L"静态");
    wchar_t className[32] = {};
    GetClassNameW(window.Hwnd(), className, 32);
    // The window reports the layer's own class name, although the static control does the
    // underlying work.
    EXPECT_STREQ(className, winui::WindowImpl::ClassName());
}

// Object and window may end in either order. Neither may leave the other with a stale pointer or
// handle.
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
    // The window is destroyed behind the object's back. The object has to forget the handle, or it
    // would later act on a window that no longer exists.
    DestroyWindow(handle);
    EXPECT_EQ(window.Hwnd(), nullptr);
    EXPECT_EQ(winui::WindowImpl::FromHandle(handle), nullptr);
}

// Typed entries: each handler records the parameters it was handed and takes the message only
// when `take` says so; what it declines goes on to the next entry and then to the static control.
class TypedWindow : public winui::WindowImpl {
public:
    std::string calls;
    // Switches every typed handler between taking and declining, so that the same calls can be
    // tested both ways.
    bool take = true;

protected:
    bool ProcessWindowMessage(UINT message, WPARAM wParam, LPARAM lParam, LRESULT& result) override {
        using Entries = winui::MessageEntries<TypedWindow>;
        // The raw entry for kAsk stands after the typed one and is reached only when that one
        // declines. The colour message has no second entry, so declining it leads straight to the
        // static control.
        static const winui::MessageEntry<TypedWindow> kMap[] = {
            Entries::Timer<&TypedWindow::OnTimer>(),
            Entries::EraseBkgnd<&TypedWindow::OnEraseBkgnd>(),
            Entries::ShowWindow<&TypedWindow::OnShowWindow>(),
            Entries::Command<&TypedWindow::OnCommand>(),
            Entries::CtlColor<WM_CTLCOLORSTATIC, &TypedWindow::OnCtlColor>(),
            Entries::Mouse<WM_MOUSEMOVE, &TypedWindow::OnMouseMove>(),
            Entries::Plain<kAsk, &TypedWindow::OnAsk>(),
            {kAsk, &TypedWindow::OnAskRaw},
        };
        return winui::DispatchMessageMap(this, kMap, message, wParam, lParam, result);
    }

private:
    // Logging comes before the decision, so a declined call still shows up in `calls`.
    bool Record(const std::string& call) {
        calls += call + " ";
        return take;
    }
    bool OnTimer(UINT_PTR id) { return Record("timer " + std::to_string(id)); }
    bool OnEraseBkgnd(HDC dc) { return Record(std::string("erase ") + (dc == Marker<HDC>() ? "dc" : "?")); }
    bool OnShowWindow(BOOL shown, UINT status) {
        return Record("show " + std::to_string(shown) + " " + std::to_string(status));
    }
    bool OnCommand(UINT id, UINT code, HWND control) {
        return Record("command " + std::to_string(id) + " " + std::to_string(code) +
                      (control == Marker<HWND>() ? " control" : " ?"));
    }
    HBRUSH OnCtlColor(HDC dc, HWND control) {
        Record(std::string("color ") + (dc == Marker<HDC>() && control == Marker<HWND>() ? "dc control" : "?"));
        // A colour handler has no bool to return: a null brush is its way of declining.
        return take ? static_cast<HBRUSH>(GetStockObject(WHITE_BRUSH)) : nullptr;
    }
    bool OnMouseMove(UINT keys, POINT at) {
        return Record("move " + std::to_string(keys) + " " + std::to_string(at.x) + "," + std::to_string(at.y));
    }
    bool OnAsk() { return Record("ask"); }
    LRESULT OnAskRaw(WPARAM, LPARAM, bool&) {
        calls += "raw ";
        return 5;
    }

public:
    template <class Handle>
    static Handle Marker() {
        // A made-up handle value. The handlers only compare it, to see whether the parameter came
        // through unchanged.
        return reinterpret_cast<Handle>(static_cast<INT_PTR>(0x1230));
    }
};

TEST(MessageMap, TypedEntriesUnpackTheParametersAndDeclineExplicitly) {
    const WPARAM dc = reinterpret_cast<WPARAM>(TypedWindow::Marker<HDC>());
    const LPARAM control = reinterpret_cast<LPARAM>(TypedWindow::Marker<HWND>());
    const LRESULT white = reinterpret_cast<LRESULT>(GetStockObject(WHITE_BRUSH));
    struct Case {
        UINT message;
        WPARAM wParam;
        LPARAM lParam;
        std::string call;
        LRESULT taken;  // the answer when the handler takes the message
    };
    // The values are chosen to expose wrong unpacking. 50000 and 0x00100020, which is 1048608,
    // would not survive being cut to 16 signed bits. The command's id is in the low word and its
    // code, 768, in the high one. The -3 arrives as 0xFFFD and must be sign-extended, or it would
    // read 65533.
    const Case cases[] = {
        {WM_TIMER, 2013, 0, "timer 2013 ", 0},
        {WM_ERASEBKGND, dc, 0, "erase dc ", 1},
        {WM_SHOWWINDOW, 50000, 0x00100020, "show 50000 1048608 ", 0},
        {WM_COMMAND, MAKEWPARAM(2006, EN_CHANGE), control, "command 2006 768 control ", 0},
        {WM_CTLCOLORSTATIC, dc, control, "color dc control ", white},
        {WM_MOUSEMOVE, MK_LBUTTON, MAKELPARAM(-3, 40), "move 1 -3,40 ", 0},
        {kAsk, 0, 0, "ask ", 0},
    };
    TypedWindow window;
    ASSERT_NE(window.Create(nullptr, RECT{0, 0, 50, 20}, L"", WS_POPUP, 0, 0), nullptr);
    for (const Case& c : cases) {
        // Reset for each message, so that every log entry belongs to the case being checked.
        window.take = true;
        window.calls.clear();
        // Taking a message answers 0 except where the message has its own meaning: 1 for an erased
        // background, the brush itself for a colour request.
        EXPECT_EQ(SendMessageW(window.Hwnd(), c.message, c.wParam, c.lParam), c.taken) << c.call;
        EXPECT_EQ(window.calls, c.call);
    }
    // Declined, the typed handler leaves the message to the raw entry after it.
    window.take = false;
    window.calls.clear();
    // The 5 comes from the raw handler, and the log shows that the typed one was asked first.
    EXPECT_EQ(SendMessageW(window.Hwnd(), kAsk, 0, 0), 5);
    EXPECT_EQ(window.calls, "ask raw ");
    // Declined with no entry after it, the message goes on to the static control, whose answer
    // is not the brush the handler would have given.
    window.calls.clear();
    EXPECT_NE(SendMessageW(window.Hwnd(), WM_CTLCOLORSTATIC, dc, control), white);
    EXPECT_EQ(window.calls, "color dc control ");
}

// Records the private messages it sees; as an idle handler it posts the test's messages the
// first time the queue runs dry, so the loop only ends when idle time came.
class Recorder : public winui::MessageFilter, public winui::IdleHandler {
public:
    // Several recorders write to one shared log, which therefore shows the order between them. The
    // string must outlive them all.
    Recorder(std::string name, std::string& log, UINT consumes) : name_(name), log_(log), consumes_(consumes) {}
    bool PreTranslateMessage(MSG* message) override {
        // Other traffic, such as the safety timer's message, stays out of the log and is not
        // consumed.
        if (message->message < WM_APP) return false;
        log_ += name_ + std::to_string(message->message - WM_APP) + " ";
        // True stops the message here. A `consumes` of 0 matches nothing, because only messages
        // from WM_APP upwards get this far.
        return message->message == consumes_;
    }
    bool OnIdle() override {
        // Only the first idle call posts, so running the same loop again later does not repeat the
        // messages.
        if (idleCalls++ == 0) {
            for (const UINT message : toPost) PostThreadMessageW(GetCurrentThreadId(), message, 0, 0);
            // WM_QUIT is delivered after the messages already posted, so both are still handled
            // before the loop ends with 7.
            PostQuitMessage(7);
        }
        // False says that there is no more idle work, so the loop can go back to waiting for
        // input.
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
    // Registers the loop for this thread only, which the second thread below confirms.
    ASSERT_TRUE(winui::Module::AddMessageLoop(&loop));
    EXPECT_EQ(winui::Module::GetMessageLoop(), &loop);
    // Starts out non-null, so the null found afterwards must come from the other thread's query.
    // The join makes sure that it has been written.
    winui::MessageLoop* elsewhere = &loop;
    std::thread([&elsewhere] { elsewhere = winui::Module::GetMessageLoop(); }).join();
    EXPECT_EQ(elsewhere, nullptr) << "another thread sees this thread's loop";
    loop.AddMessageFilter(&first);
    loop.AddMessageFilter(&second);
    loop.AddIdleHandler(&first);
    first.toPost = {kAsk, kNobody};
    // If idle time never came, nothing would be posted and Run would wait for ever. After ten
    // seconds GiveUp ends it with 99, which fails the check for 7.
    const UINT_PTR safety = SetTimer(nullptr, 0, 10000, &GiveUp);

    EXPECT_EQ(loop.Run(), 7);
    // B was added last and is asked first. It consumes message 1, so A sees only message 2.
    EXPECT_EQ(log, "B1 B2 A2 ");
    EXPECT_EQ(first.idleCalls, 1) << "idle again without new input";

    // With B gone, message 1 reaches A. Run can be called again once an earlier run has ended.
    loop.RemoveMessageFilter(&second);
    log.clear();
    PostThreadMessageW(GetCurrentThreadId(), kAsk, 0, 0);
    PostQuitMessage(0);
    EXPECT_EQ(loop.Run(), 0);
    EXPECT_EQ(log, "A1 ");
    KillTimer(nullptr, safety);
    // The registration is taken back while the loop still exists, so the thread keeps no pointer
    // to a dead object.
    winui::Module::RemoveMessageLoop();
    EXPECT_EQ(winui::Module::GetMessageLoop(), nullptr);
}

// Logs each private message and idle turn; the first time it is asked it takes `victim` out of the
// loop and puts `newcomer` in.
class Changer : public winui::MessageFilter, public winui::IdleHandler {
public:
    Changer(winui::MessageLoop& loop, std::string name, std::string& log) : loop_(loop), name_(name), log_(log) {}
    bool PreTranslateMessage(MSG* message) override {
        if (message->message < WM_APP) return false;
        log_ += name_ + " ";
        // These calls change the loop's list while the loop is still walking it, which is the
        // situation under test.
        if (victim) loop_.RemoveMessageFilter(victim);
        if (newcomer) loop_.AddMessageFilter(newcomer);
        // Cleared after use, so the change happens once and later messages are only logged.
        victim = nullptr;
        newcomer = nullptr;
        return false;
    }
    bool OnIdle() override {
        log_ += name_ + "-idle ";
        if (idleVictim) loop_.RemoveIdleHandler(idleVictim);
        idleVictim = nullptr;
        return false;
    }
    Changer* victim = nullptr;
    Changer* newcomer = nullptr;
    Changer* idleVictim = nullptr;

private:
    winui::MessageLoop& loop_;
    std::string name_;
    std::string& log_;
};

// B is asked first, as the latest filter, and then removes A and adds C. The walk under way keeps
// its old list.
TEST(MessageLoop, ListChangesDuringAWalkTakeEffectFromTheNextMessage) {
    std::string log;
    winui::MessageLoop loop;
    Changer first(loop, "A", log), second(loop, "B", log), third(loop, "C", log);
    second.victim = &first;
    second.newcomer = &third;
    second.idleVictim = &first;
    ASSERT_TRUE(loop.AddMessageFilter(&first));
    ASSERT_TRUE(loop.AddMessageFilter(&second));
    ASSERT_TRUE(loop.AddIdleHandler(&second));
    ASSERT_TRUE(loop.AddIdleHandler(&first));
    // The message is handed straight to the loop's methods, so neither the queue nor other
    // messages can disturb the log.
    MSG message = {};
    message.message = kAsk;
    EXPECT_FALSE(loop.PreTranslateMessage(&message));
    EXPECT_EQ(log, "B A ") << "the removed filter still has this message, the added one not yet";
    EXPECT_FALSE(loop.PreTranslateMessage(&message));
    // The second walk uses the new list: C, now the latest, comes before B, and A is missing.
    EXPECT_EQ(log, "B A C B ");
    log.clear();
    EXPECT_FALSE(loop.RunIdleHandlers());
    EXPECT_FALSE(loop.RunIdleHandlers());
    // Idle handlers run in the order in which they were added, unlike the filters. A, removed by B
    // during the first round, still finishes that round and is absent from the second.
    EXPECT_EQ(log, "B-idle A-idle B-idle ");
}

// Items in order across the growth of the block: inserted anywhere, then one removed from there.
TEST(GrowableArray, KeepsOrderAcrossGrowth) {
    struct Case {
        size_t before;
        size_t at;
        size_t count;
    } cases[] = {
        {0, 0, 1}, {7, 7, 1},  {8, 8, 1},    // the first block filled, then outgrown
        {8, 0, 1}, {8, 3, 5},  {5, 0, 20},   // in front and within, past more than one doubling
        {0, 0, 0}, {100, 50, 1}, {100, 100, 300},
    };
    for (const Case& c : cases) {
        winui::GrowableArray<int> array;
        // The same steps are done on a std::vector, which gives the expected content after each of
        // them.
        std::vector<int> model;
        for (size_t i = 0; i < c.before; ++i) {
            ASSERT_TRUE(array.Append(static_cast<int>(i)));
            model.push_back(static_cast<int>(i));
        }
        std::vector<int> inserted;
        // Numbers from 1000 up differ from all the earlier items, which stay below 100, so a
        // misplaced item is visible in the comparison.
        for (size_t i = 0; i < c.count; ++i) inserted.push_back(1000 + static_cast<int>(i));
        // Inserting nothing into an empty array has to succeed too, even though the source pointer
        // may then be null.
        ASSERT_TRUE(array.Insert(c.at, inserted.data(), inserted.size()));
        model.insert(model.begin() + static_cast<ptrdiff_t>(c.at), inserted.begin(), inserted.end());
        EXPECT_EQ(std::vector<int>(array.begin(), array.end()), model) << c.before << " " << c.at << " " << c.count;
        if (model.empty()) continue;
        // An insertion of no items at the very end would leave `at` one past the last item; the
        // last one is then taken instead.
        const size_t removeAt = c.at < model.size() ? c.at : model.size() - 1;
        array.RemoveAt(removeAt);
        model.erase(model.begin() + static_cast<ptrdiff_t>(removeAt));
        EXPECT_EQ(std::vector<int>(array.begin(), array.end()), model) << c.before << " " << c.at << " " << c.count;
    }
}

// A block no heap can give is refused; the items stay and the array goes on working.
TEST(GrowableArray, RefusesWhatMemoryCannotHoldAndKeepsItsItems) {
    // Multiplied by the 4 bytes of an int, the first count overflows size_t. The second is the
    // largest whose size in bytes still fits, and the third asks for about half the address space.
    const size_t tooMany[] = {SIZE_MAX, SIZE_MAX / sizeof(int), SIZE_MAX / sizeof(int) / 2};
    for (const size_t count : tooMany) {
        winui::GrowableArray<int> array;
        const int items[] = {4, 5, 6};
        ASSERT_TRUE(array.Append(items, 3));
        EXPECT_FALSE(array.Reserve(count)) << count;
        // Adding after the refusal shows that the failed request left the block and the item count
        // usable.
        ASSERT_TRUE(array.Append(7));
        EXPECT_EQ(std::vector<int>(array.begin(), array.end()), (std::vector<int>{4, 5, 6, 7})) << count;
    }
}

// Ends itself from WM_INITDIALOG with the parameter it was given.
class EchoDialog : public winui::DialogImpl {
public:
    // Copied while the dialog is open, because its window is gone by the time DoModal returns and
    // the test can look.
    DWORD style = 0;
    DWORD exStyle = 0;
    RECT rect = {};

protected:
    bool ProcessWindowMessage(UINT message, WPARAM, LPARAM lParam, LRESULT& result) override {
        if (message != WM_INITDIALOG) return false;
        style = static_cast<DWORD>(GetWindowLongPtrW(Hwnd(), GWL_STYLE));
        exStyle = static_cast<DWORD>(GetWindowLongPtrW(Hwnd(), GWL_EXSTYLE));
        GetClientRect(Hwnd(), &rect);
        // Passing the start parameter back as the result checks both ways at once: DoModal must
        // return just what it was given.
        EndDialog(lParam);
        result = TRUE;
        return true;
    }
};

// Opens each template and compares what the real window reports, which shows that the resource
// exists and carries the expected styles.
TEST(Dialogs, ModalOnEachResourceTemplateAndInMemory) {
    struct Case {
        UINT id;
        bool topmost;
        bool large;
    };
    // The two flags say whether the window must be topmost and whether it is one of the large
    // ones.
    const Case cases[] = {{skin::kTemplateWelcome, false, true},       {skin::kTemplateCustomInstall, false, true},
                          {skin::kTemplateProgress, false, true},      {skin::kTemplateFinish, true, false},
                          {skin::kTemplateCancelConfirm, false, false}, {skin::kTemplateMessage, false, false}};
    for (const Case& c : cases) {
        EchoDialog dialog;
        EXPECT_EQ(dialog.DoModal(nullptr, c.id, 1234), 1234) << c.id;
        // After a modal run the object must not hold on to the destroyed window.
        EXPECT_EQ(dialog.Hwnd(), nullptr);
        EXPECT_TRUE(dialog.style & WS_POPUP) << c.id;
        // None of the frame styles may be present, since the skin draws the whole window itself.
        EXPECT_FALSE(dialog.style & (WS_CAPTION | WS_SYSMENU | WS_THICKFRAME | WS_BORDER)) << c.id;
        EXPECT_EQ((dialog.exStyle & WS_EX_TOPMOST) != 0, c.topmost) << c.id;
        // 367x246 against 187x102 dialog units: the large windows are about twice the size.
        const LONG width = dialog.rect.right;
        EXPECT_GT(width, 0) << c.id;
        // Dialog units depend on the font, so only the size class is checked. With characters 6
        // pixels wide on average, 367 units are about 550 pixels and 187 about 280, on either side
        // of 450.
        EXPECT_EQ(width > 450, c.large) << c.id << " width " << width;
    }
    EchoDialog inMemory;
    // The extended style is not shared by the resource cases, so finding it shows that the
    // template in memory was the one used.
    const winui::DialogTemplate empty(WS_POPUP | DS_SETFONT, WS_EX_TOOLWINDOW, 100, 60);
    EXPECT_EQ(inMemory.DoModal(nullptr, empty.Get(), 55), 55);
    EXPECT_TRUE(inMemory.exStyle & WS_EX_TOOLWINDOW);
}

class ModelessDialog : public winui::DialogImpl {
public:
    int initCalls = 0;
    bool destroyed = false;

protected:
    // Only observes: returning false leaves every message to the default handling, so the dialog
    // behaves as if this class were not there.
    bool ProcessWindowMessage(UINT message, WPARAM, LPARAM, LRESULT& result) override {
        if (message == WM_INITDIALOG) ++initCalls;
        if (message == WM_DESTROY) destroyed = true;
        result = 0;
        return false;
    }
};

// Covers the two ways a modeless dialog ends, by EndDialog and by the end of its object.
TEST(Dialogs, ModelessLivesUntilEndedOrDestroyedWithItsObject) {
    ModelessDialog dialog;
    const HWND window = dialog.Create(nullptr, skin::kTemplateWelcome);
    ASSERT_NE(window, nullptr);
    EXPECT_EQ(dialog.Hwnd(), window);
    // WM_INITDIALOG arrives during Create, so it has already been counted here without any message
    // loop.
    EXPECT_EQ(dialog.initCalls, 1);
    EXPECT_FALSE(dialog.IsModal());
    // The system's EndDialog serves modal dialogs only, so for a modeless one the window has to be
    // destroyed instead. That happens within the call, as the next checks show.
    EXPECT_TRUE(dialog.EndDialog(0));
    EXPECT_TRUE(dialog.destroyed);
    EXPECT_FALSE(IsWindow(window));
    EXPECT_EQ(dialog.Hwnd(), nullptr);

    // Kept outside the scope, so the handle can still be tested after the object is gone.
    HWND second = nullptr;
    {
        // ModelessDialog has no destructor of its own, so destroying the window is up to its base
        // class.
        ModelessDialog scoped;
        second = scoped.Create(nullptr, skin::kTemplateMessage);
        ASSERT_TRUE(IsWindow(second));
    }
    EXPECT_FALSE(IsWindow(second));
}

}  // namespace
