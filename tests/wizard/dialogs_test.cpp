// The message and cancel dialogs, shown on a thread of their own and driven from the test.
#include <gtest/gtest.h>
#include <windows.h>
#include <oleacc.h>

#include <atomic>
#include <string>
#include <thread>

#include "base/code_page.h"
#include "base/handles.h"
#include "engine/build_settings.h"
#include "wizard/CCommonDlg.h"
#include "wizard/CQuitDlg.h"
#include "wizard/wizard_messages.h"

namespace {

// The dialog window of `thread`, once it exists.
HWND WaitForDialogOf(DWORD thread) {
    // 200 tries of 25 ms wait about five seconds before giving up with null, which the callers
    // assert on.
    for (int i = 0; i < 200; ++i) {
        HWND found = nullptr;
        // Lists the thread's top-level windows, so the dialog is found without knowing its class
        // or title. The lambda captures nothing, as a plain callback must, and gets the address of
        // found through the LPARAM.
        EnumThreadWindows(
            thread,
            [](HWND window, LPARAM context) -> BOOL {
                // A window that exists but is not yet shown is passed over, so the test does not
                // start posting to a dialog still being set up.
                if (!IsWindowVisible(window)) return TRUE;
                *reinterpret_cast<HWND*>(context) = window;
                return FALSE;
            },
            reinterpret_cast<LPARAM>(&found));
        if (found) return found;
        Sleep(25);
    }
    return nullptr;
}

// Show blocks until the dialog is answered, so it runs on a thread of its own while the test looks
// for the window, posts messages to it and then calls Finish for the answer.
template <class Dialog>
struct ShownDialog {
    // Starts at a value the tests do not expect, so a Show that never stored its answer cannot
    // pass for one.
    std::atomic<INT_PTR> result{-99};
    // Zero means the thread has not started yet, as Windows gives no thread that id. It is atomic
    // because the constructor polls it from the other thread.
    std::atomic<DWORD> threadId{0};
    std::thread thread;

    template <class Make>
    explicit ShownDialog(Make make) {
        // The dialog is also built on this thread, since a window's messages go to the queue of
        // the thread that created it. make is copied in, so the caller's lambda may be gone by
        // then.
        thread = std::thread([this, make] {
            // Must come before Show: the constructor waits for this id, and the test needs it
            // while Show is still blocking.
            threadId = GetCurrentThreadId();
            Dialog dialog = make();
            result = dialog.Show(nullptr);
        });
        while (threadId == 0) Sleep(5);
    }
    // A failed ASSERT can leave a test before Finish, and destroying a std::thread that is still
    // joinable would end the whole program.
    ~ShownDialog() {
        if (thread.joinable()) thread.join();
    }
    HWND Window() { return WaitForDialogOf(threadId); }
    // Post the answer first, because join returns only after Show has. Call it once: a second join
    // on the same thread would throw.
    INT_PTR Finish() {
        thread.join();
        return result;
    }
};

size_t ButtonCount(HWND dialog) {
    size_t count = 0;
    // GetDlgItem gives null for an id the dialog lacks, so each comparison adds 0 or 1.
    for (int id : {1, 2}) count += GetDlgItem(dialog, id) != nullptr;
    return count;
}

TEST(CCommonDlg, OneButtonFormAnswers6) {
    for (int type : {0, 1, 5}) {
        ShownDialog<CCommonDlg> shown([type] { return CCommonDlg(L"\u7b2c\u4e00\u884c\n\u7b2c\u4e8c\u884c", type); });
        const HWND dialog = shown.Window();
        ASSERT_NE(nullptr, dialog);
        // The property holds the window's own handle, not just some non-null mark.
        EXPECT_EQ(reinterpret_cast<HANDLE>(dialog), GetPropW(dialog, kMessageDialogProperty));
        EXPECT_EQ(1u, ButtonCount(dialog)) << "type " << type;
        RECT button;
        GetWindowRect(GetDlgItem(dialog, 1), &button);
        // Treats the rectangle as two points and turns screen coordinates into the dialog's client
        // coordinates, so 114 holds wherever the dialog stands.
        MapWindowPoints(nullptr, dialog, reinterpret_cast<POINT*>(&button), 2);
        EXPECT_EQ(114, button.left);  // centred
        wchar_t text[64];
        GetWindowTextW(GetDlgItem(dialog, 1001), text, 64);
        EXPECT_STREQ(L"\u7b2c\u4e00\u884c\n\u7b2c\u4e8c\u884c", text);
        LOGFONTW font = {};
        GetObjectW(reinterpret_cast<HFONT>(SendMessageW(GetDlgItem(dialog, 1001), WM_GETFONT, 0, 0)), sizeof font,
                   &font);
        // A negative height asks for the height of the characters rather than of the whole line
        // cell.
        EXPECT_EQ(-14, font.lfHeight);
        EXPECT_STREQ(L"\u5fae\u8f6f\u96c5\u9ed1", font.lfFaceName);
        // The button's click notification: wParam 0 and the button's id in lParam. It is posted
        // because the dialog runs on another thread.
        PostMessageW(dialog, WM_LBUTTONUP, 0, 1);
        EXPECT_EQ(kAnswerYes, shown.Finish());
    }
}

TEST(CCommonDlg, YesNoFormAndKeysThatDoNothing) {
    ShownDialog<CCommonDlg> shown([] { return CCommonDlg(L"?", kMessageYesNo); });
    const HWND dialog = shown.Window();
    ASSERT_NE(nullptr, dialog);
    EXPECT_EQ(2u, ButtonCount(dialog));
    for (UINT key : {VK_ESCAPE, VK_RETURN}) {
        PostMessageW(dialog, WM_KEYDOWN, key, 0);
        PostMessageW(dialog, WM_KEYUP, key, 0);
    }
    PostMessageW(dialog, WM_SYSCOMMAND, SC_CLOSE, 0);
    PostMessageW(dialog, WM_CLOSE, 0, 0);
    PostMessageW(dialog, WM_LBUTTONUP, 1, 1);  // not a click notification
    // Posted messages are handled later, so the dialog gets time to react before the test checks
    // that it is still there.
    Sleep(300);
    EXPECT_TRUE(IsWindow(dialog));
    PostMessageW(dialog, WM_LBUTTONUP, 0, 2);
    EXPECT_EQ(kAnswerNo, shown.Finish());
    EXPECT_FALSE(IsWindow(dialog));
}

// Each report is written as Ver.tmp into a private folder Ver<random> of the temporary folder.
size_t ReporterFiles() {
    wchar_t temp[MAX_PATH];
    GetTempPathW(MAX_PATH, temp);
    WIN32_FIND_DATAW found;
    size_t count = 0;
    // The temporary path already ends in a backslash. The pattern also matches plain files and
    // unrelated folders, so each hit is checked for being a folder with Ver.tmp inside.
    HANDLE listing = FindFirstFileW((std::wstring(temp) + L"Ver*").c_str(), &found);
    if (listing == INVALID_HANDLE_VALUE) return 0;
    do {
        const std::wstring report = std::wstring(temp) + found.cFileName + L"\\Ver.tmp";
        const bool folder = (found.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) != 0;
        if (folder && GetFileAttributesW(report.c_str()) != INVALID_FILE_ATTRIBUTES) ++count;
    } while (FindNextFileW(listing, &found));
    FindClose(listing);
    return count;
}

TEST(CQuitDlg, ContinueGives1WithoutReportCancelReportsAndGives2) {
    // Earlier runs may have left reports behind, so the test compares counts instead of expecting
    // none.
    const size_t before = ReporterFiles();
    {
        ShownDialog<CQuitDlg> shown([] { return CQuitDlg(); });
        const HWND dialog = shown.Window();
        ASSERT_NE(nullptr, dialog);
        // Posted messages arrive in order, so getting kQuitContinue afterwards shows that the
        // close request did not end the dialog.
        PostMessageW(dialog, WM_CLOSE, 0, 0);
        PostMessageW(dialog, WM_LBUTTONUP, 0, 1);
        EXPECT_EQ(kQuitContinue, shown.Finish());
    }
    EXPECT_EQ(before, ReporterFiles());
    {
        ShownDialog<CQuitDlg> shown([] { return CQuitDlg(); });
        const HWND dialog = shown.Window();
        ASSERT_NE(nullptr, dialog);
        PostMessageW(dialog, WM_LBUTTONUP, 0, 2);
        EXPECT_EQ(kQuitConfirmed, shown.Finish());
    }
    EXPECT_EQ(before + 1, ReporterFiles());  // the cancel report's own temporary file
}

// What a screen reader reads of the untitled dialog: the product's title as the window's name,
// the system's children kept, and each button named by the text it shows.
std::wstring DescriptionOf(HWND window) {
    ComPtr<IAccessible> object;
    if (AccessibleObjectFromWindow(window, static_cast<DWORD>(OBJID_CLIENT), __uuidof(IAccessible),
                                   reinterpret_cast<void**>(object.Receive())) != S_OK)
        return L"(no object)";
    // CHILDID_SELF asks about the object itself and not one of its children.
    VARIANT self = {};
    self.vt = VT_I4;
    self.lVal = CHILDID_SELF;
    BSTR text = nullptr;
    if (object->get_accDescription(self, &text) != S_OK || !text) return L"(none)";
    // Copied before the BSTR is freed, since the caller owns the string it was handed.
    std::wstring description(text);
    SysFreeString(text);
    return description;
}

TEST(CCommonDlg, AssistiveTechnologyReadsTheTitleAndTheButtons) {
    const HRESULT com = CoInitialize(nullptr);
    {
        ShownDialog<CCommonDlg> shown([] { return CCommonDlg(L"?", kMessageYesNo); });
        const HWND dialog = shown.Window();
        ASSERT_NE(nullptr, dialog);
        // The dialog is named by what it is; its text is its description.
        const std::wstring title = L"Vemtar \u5b89\u88c5\u7a0b\u5e8f";
        EXPECT_EQ(0, GetWindowTextLengthW(dialog)) << "the window text stays empty";
        EXPECT_EQ(L"?", DescriptionOf(dialog));
        struct Case {
            HWND window;
            std::wstring name;
        };
        // The buttons must be named by their own characters, yes for id 1 and no for id 2, while
        // the dialog's name has to differ from its empty window text.
        const Case cases[] = {{dialog, title}, {GetDlgItem(dialog, 1), L"\u662f"}, {GetDlgItem(dialog, 2), L"\u5426"}};
        for (const Case& c : cases) {
            ComPtr<IAccessible> object;
            ASSERT_EQ(S_OK, AccessibleObjectFromWindow(c.window, static_cast<DWORD>(OBJID_CLIENT), __uuidof(IAccessible),
                                                       reinterpret_cast<void**>(object.Receive())));
            VARIANT self = {};
            self.vt = VT_I4;
            self.lVal = CHILDID_SELF;
            BSTR name = nullptr;
            ASSERT_EQ(S_OK, object->get_accName(self, &name));
            // A null BSTR counts as an empty name, because std::wstring cannot be built from null.
            EXPECT_EQ(c.name, std::wstring(name ? name : L""));
            SysFreeString(name);
            if (c.window == dialog) {
                long children = 0;
                EXPECT_EQ(S_OK, object->get_accChildCount(&children));
                EXPECT_GE(children, 3) << "the text and both buttons";
            }
        }
        PostMessageW(dialog, WM_LBUTTONUP, 0, 2);
        EXPECT_EQ(kAnswerNo, shown.Finish());
    }
    // Only a successful CoInitialize is balanced. The inner block has already released the
    // accessible objects, which must happen before COM is closed.
    if (SUCCEEDED(com)) CoUninitialize();
}

// The cancel question is painted: a reader gets it as the dialog's description.
TEST(CQuitDlg, AssistiveTechnologyReadsThePaintedQuestion) {
    const HRESULT com = CoInitialize(nullptr);
    {
        ShownDialog<CQuitDlg> shown([] { return CQuitDlg(); });
        const HWND dialog = shown.Window();
        ASSERT_NE(nullptr, dialog);
        EXPECT_EQ(L"\u60a8\u786e\u5b9a\u53d6\u6d88\u5b89\u88c5Vemtar\u5417\uff1f", DescriptionOf(dialog));
        // Answering with button 1 ends the dialog without writing a report.
        PostMessageW(dialog, WM_LBUTTONUP, 0, 1);
        EXPECT_EQ(kQuitContinue, shown.Finish());
    }
    if (SUCCEEDED(com)) CoUninitialize();
}

}  // namespace
