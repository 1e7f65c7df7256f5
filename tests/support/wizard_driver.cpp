/*
 * Drives the setup wizard from another process: starts it, finds its windows, waits for them and
 * posts clicks. RunningSetup holds the process, whose id narrows the window searches. Each search
 * passes a small struct through EnumWindows to a callback that fills it in, and the waiting
 * functions repeat such searches until a time limit. ProgressObserver gathers progress values
 * while WaitForWindow polls.
 */
#include "wizard_driver.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <fstream>

#include "setup_runner.h"

namespace e2e {

const wchar_t kWelcomeProperty[] = L"{C1C34E82-35D5-4AE9-B1E5-5CBA8903B15E}";
const wchar_t kMessageProperty[] = L"{9EFEECC8-5439-45FA-8698-C0943B25E6E0}";

namespace {

// Pump takes only this message from the observer window's queue.
constexpr UINT kProgressNotify = 11226;

struct MarkSearch {
    DWORD processId;
    const wchar_t* property;
    HWND found;
};

// A window is marked when the property holds the window's own handle; any other value does not
// count. Process id 0 accepts windows of every process. Returning TRUE continues the enumeration,
// FALSE ends it at the first match.
BOOL CALLBACK FindMark(HWND window, LPARAM context) {
    MarkSearch* search = reinterpret_cast<MarkSearch*>(context);
    DWORD owner = 0;
    GetWindowThreadProcessId(window, &owner);
    if (search->processId != 0 && owner != search->processId) return TRUE;
    if (GetPropW(window, search->property) != reinterpret_cast<HANDLE>(window)) return TRUE;
    search->found = window;
    return FALSE;
}

struct SizeSearch {
    DWORD processId;
    int width, height;
    std::vector<HWND> found;
};

// Collects every match, so it never ends the enumeration early. A client rectangle starts at 0,0,
// which makes right and bottom its width and height.
BOOL CALLBACK FindSize(HWND window, LPARAM context) {
    SizeSearch* search = reinterpret_cast<SizeSearch*>(context);
    DWORD owner = 0;
    GetWindowThreadProcessId(window, &owner);
    RECT rect;
    if (owner == search->processId && IsWindowVisible(window) && GetClientRect(window, &rect) &&
        rect.right == search->width && rect.bottom == search->height)
        search->found.push_back(window);
    return TRUE;
}

struct OwnedSearch {
    HWND owner;
    HWND found;
};

// Stops at the first visible window directly owned by the given one; hidden owned windows are
// passed over.
BOOL CALLBACK FindOwned(HWND window, LPARAM context) {
    OwnedSearch* search = reinterpret_cast<OwnedSearch*>(context);
    if (GetWindow(window, GW_OWNER) != search->owner || !IsWindowVisible(window)) return TRUE;
    search->found = window;
    return FALSE;
}

}  // namespace

RunningSetup::RunningSetup(const std::vector<std::wstring>& args, const std::map<std::wstring, std::wstring>& env)
    : RunningSetup(SetupExe(), args, env) {}

RunningSetup::RunningSetup(const fs::path& program, const std::vector<std::wstring>& args,
                           const std::map<std::wstring, std::wstring>& env) {
    std::vector<wchar_t> block = EnvironmentBlock(env);
    PROCESS_INFORMATION info = {};
    if (StartProcess(program, CommandLineOf(program, args), CREATE_UNICODE_ENVIRONMENT, block.data(), info)) {
        // Only the process handle is kept. While it is open Windows does not reuse the process id,
        // so searches by processId_ cannot meet a stranger's windows.
        CloseHandle(info.hThread);
        process_ = info.hProcess;
        processId_ = info.dwProcessId;
    }
}

RunningSetup::~RunningSetup() {
    if (!process_) return;
    // A zero timeout only asks for the state. It is read before the report and the termination
    // below, so both act on the same answer.
    const bool running = WaitForSingleObject(process_, 0) == WAIT_TIMEOUT;
    // A failed test says what became of the wizard: a window that never came may mean it ended.
    if (::testing::Test::HasFailure()) {
        DWORD exitCode = 0;
        if (running)
            std::fprintf(stderr, "the setup program (process %lu) was still running at the test's end\n", processId_);
        else if (GetExitCodeProcess(process_, &exitCode))
            std::fprintf(stderr, "the setup program (process %lu) had ended with %lu\n", processId_, exitCode);
    }
    if (running) {
        TerminateProcess(process_, 99);  // a test that failed half way leaves no wizard behind
        WaitForSingleObject(process_, 5000);
    }
    CloseHandle(process_);
}

// False when nothing was started or the time ran out, with exitCode left as it was. The handle
// stays open, so the call can be repeated.
bool RunningSetup::WaitForExit(DWORD timeoutMs, DWORD& exitCode) {
    if (!process_ || WaitForSingleObject(process_, timeoutMs) != WAIT_OBJECT_0) return false;
    GetExitCodeProcess(process_, &exitCode);
    return true;
}

// A message-only window is never shown and is not listed by EnumWindows, so it cannot disturb the
// searches here. The system's STATIC class saves registering one.
ProgressObserver::ProgressObserver() {
    window_ = CreateWindowExW(0, L"STATIC", L"observer", 0, 0, 0, 0, 0, HWND_MESSAGE, nullptr, nullptr, nullptr);
}

ProgressObserver::~ProgressObserver() {
    if (window_) DestroyWindow(window_);
}

// Appends the waiting values in the order they were posted, without blocking. Has to run on the
// thread that made the window, because a message queue belongs to its thread. The cast through
// INT_PTR keeps a negative value negative.
void ProgressObserver::Pump() {
    MSG message;
    while (PeekMessageW(&message, window_, kProgressNotify, kProgressNotify, PM_REMOVE))
        values_.push_back(int(INT_PTR(message.wParam)));
}

// Null when no window carries the mark.
HWND FindMarkedWindowOf(DWORD processId, const wchar_t* property) {
    MarkSearch search = {processId, property, nullptr};
    EnumWindows(FindMark, reinterpret_cast<LPARAM>(&search));
    return search.found;
}

std::vector<HWND> WindowsOfSize(DWORD processId, int width, int height) {
    SizeSearch search = {processId, width, height, {}};
    EnumWindows(FindSize, reinterpret_cast<LPARAM>(&search));
    return search.found;
}

HWND FindOwnedWindow(HWND owner) {
    OwnedSearch search = {owner, nullptr};
    EnumWindows(FindOwned, reinterpret_cast<LPARAM>(&search));
    return search.found;
}

// Looks up to 30 s for a visible window with a 550 by 400 client area. Size alone is not enough,
// so the welcome window is excluded by handle and by its property, which also works when welcome
// is null. A window that does not become opaque within 10 s fails the test but is still returned.
HWND WaitForCustomWindow(DWORD processId, HWND welcome) {
    const HWND custom = WaitForWindow(
        [&] {
            for (HWND window : WindowsOfSize(processId, 550, 400))
                if (window != welcome && !GetPropW(window, kWelcomeProperty)) return window;
            return HWND(nullptr);
        },
        30000);
    if (custom) {
        EXPECT_TRUE(WaitUntilOpaque(custom, 10000));
    }
    return custom;
}

bool HasTaskbarButton(HWND window) {
    // The shell's rule for a visible top-level window: a button when it asks for one, or when it is
    // neither owned nor a tool window (an owned window without the style, such as one owned by a
    // hidden window, has none). The wizard's owner is whatever window was active, which may be none.
    // (Wine answers WM_GETICON from another process with no icon, also for a window that has
    // one: the icons are checked in the window layer's own tests.)
    const LONG_PTR exStyle = GetWindowLongPtrW(window, GWL_EXSTYLE);
    if (exStyle & WS_EX_APPWINDOW) return true;
    return GetWindow(window, GW_OWNER) == nullptr && !(exStyle & WS_EX_TOOLWINDOW);
}

// Probes at least once, even with a timeout of 0; 100 ms gives probes at 0, 50 and 100. Only the
// sleeps are counted, so slow probes lengthen the wait. The observer is pumped before each probe,
// which keeps progress values coming in meanwhile.
HWND WaitForWindow(const std::function<HWND()>& probe, DWORD timeoutMs, ProgressObserver* observer) {
    for (DWORD waited = 0; waited <= timeoutMs; waited += 50) {
        if (observer) observer->Pump();
        if (HWND window = probe()) return window;
        Sleep(50);
    }
    return nullptr;
}

// A window without layered attributes makes the query fail and counts as not yet opaque, so one
// that never gets them ends in false at the timeout.
bool WaitUntilOpaque(HWND window, DWORD timeoutMs) {
    for (DWORD waited = 0; waited <= timeoutMs; waited += 20) {
        BYTE alpha = 0;
        DWORD flags = 0;
        if (GetLayeredWindowAttributes(window, nullptr, &alpha, &flags) && (flags & LWA_ALPHA) && alpha == 255) {
            Sleep(50);  // let the fade's last tick finish
            return true;
        }
        Sleep(20);
    }
    return false;
}

// The zeroed buffer gives an empty string when the control does not exist; longer text is cut at
// 511 characters.
std::wstring MessageText(HWND dialog) {
    wchar_t text[512] = {};
    GetWindowTextW(GetDlgItem(dialog, 1001), text, 512);
    return text;
}

// The control's id travels in lParam, where a real mouse message has coordinates. Posting returns
// at once, so the test is not held up by a dialog the click opens.
void PostClick(HWND parent, int controlId) { PostMessageW(parent, WM_LBUTTONUP, 0, controlId); }

bool SaveScreenshot(const std::filesystem::path& file) {
    const int width = GetSystemMetrics(SM_CXSCREEN);
    const int height = GetSystemMetrics(SM_CYSCREEN);
    HDC screen = GetDC(nullptr);
    HDC memory = CreateCompatibleDC(screen);
    BITMAPINFO info = {};
    info.bmiHeader.biSize = sizeof info.bmiHeader;
    info.bmiHeader.biWidth = width;
    // A positive height means rows from bottom to top, the order a BMP file uses, so the pixels
    // can be written unchanged.
    info.bmiHeader.biHeight = height;
    info.bmiHeader.biPlanes = 1;
    info.bmiHeader.biBitCount = 24;
    void* bits = nullptr;
    HBITMAP bitmap = CreateDIBSection(screen, &info, DIB_RGB_COLORS, &bits, nullptr, 0);
    HGDIOBJ old = SelectObject(memory, bitmap);
    BitBlt(memory, 0, 0, width, height, screen, 0, 0, SRCCOPY);
    // GDI may batch drawing calls; without the flush the pixels could be read before the copy has
    // reached them.
    GdiFlush();
    // BMP rows are padded to a multiple of 4 bytes: a width of 1366 takes 4098 bytes and becomes
    // 4100.
    const DWORD rowBytes = DWORD((width * 3 + 3) & ~3);
    BITMAPFILEHEADER header = {};
    header.bfType = 0x4D42;
    // At 24 bits there is no colour table, so the pixels start right after the two headers, at 14
    // + 40 = 54.
    header.bfOffBits = sizeof header + sizeof info.bmiHeader;
    header.bfSize = header.bfOffBits + rowBytes * DWORD(height);
    std::filesystem::create_directories(file.parent_path());
    std::ofstream out(file, std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(&header), sizeof header);
    out.write(reinterpret_cast<const char*>(&info.bmiHeader), sizeof info.bmiHeader);
    out.write(static_cast<const char*>(bits), std::streamsize(rowBytes) * height);
    // A bitmap must be out of its device context before it is deleted, and bits dies with it, so
    // the file is written first.
    SelectObject(memory, old);
    DeleteObject(bitmap);
    DeleteDC(memory);
    ReleaseDC(nullptr, screen);
    return bool(out);
}

}  // namespace e2e
