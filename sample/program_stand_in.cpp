// Stand-in for every program of the sample edition (the product, its helpers, the uninstaller
// and the statistics reporter). It records how it was started: one UTF-8 line, "file name TAB
// command line TAB current directory", appended to the file named by VEMTAR_SAMPLE_TRACE.
//
// With VEMTAR_SAMPLE_STAY set it stays running like the product: a main window and a child
// window marked with the product's window properties, each recording the WM_CLOSE it receives
// ("WM_CLOSE <wParam> main|child") and ending the program a second later. The value "wrongmark"
// stores another window's handle in the main window's property, which must not count as a mark.
// With VEMTAR_SAMPLE_INSPECT set it also records what it found on starting (start_inspection.h).
#include <windows.h>

#include <string>

#include "start_inspection.h"
#include "trace_line.h"

namespace {

const wchar_t kWindowProperty[] = L"{625922BE-A44B-40a8-B944-805C674807A5}";
const wchar_t kChildProperty[] = L"{FEB89833-9EB9-4240-9647-A0FA64524977}";
const wchar_t kClassName[] = L"VemtarSampleProduct";
constexpr UINT_PTR kExitTimer = 1;

LRESULT CALLBACK ProductWindowProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    switch (message) {
        case WM_CLOSE: {
            const bool child = (GetWindowLongPtrW(window, GWL_STYLE) & WS_CHILD) != 0;
            AppendTraceEvent(L"WM_CLOSE " + std::to_wstring(static_cast<long long>(wParam)) +
                             (child ? L" child" : L" main"));
            // Stay a moment, so a close posted to the child right after the main one arrives.
            SetTimer(child ? GetParent(window) : window, kExitTimer, 1000, nullptr);
            return 0;
        }
        case WM_TIMER:
            if (wParam == kExitTimer) PostQuitMessage(0);
            return 0;
    }
    return DefWindowProcW(window, message, wParam, lParam);
}

int StayLikeTheProduct(HINSTANCE instance, bool wrongMark) {
    WNDCLASSW windowClass = {};
    windowClass.lpfnWndProc = ProductWindowProc;
    windowClass.hInstance = instance;
    windowClass.lpszClassName = kClassName;
    RegisterClassW(&windowClass);
    HWND main = CreateWindowExW(0, kClassName, L"Vemtar", WS_OVERLAPPEDWINDOW, 40, 40, 320, 200, nullptr, nullptr,
                                instance, nullptr);
    HWND child = CreateWindowExW(0, kClassName, L"", WS_CHILD | WS_VISIBLE, 10, 10, 100, 50, main, nullptr,
                                 instance, nullptr);
    if (!main || !child) return 1;
    SetPropW(main, kWindowProperty, wrongMark ? static_cast<HANDLE>(child) : static_cast<HANDLE>(main));
    SetPropW(child, kChildProperty, child);
    AppendTraceEvent(L"ready");
    MSG message;
    while (GetMessageW(&message, nullptr, 0, 0) > 0) {
        TranslateMessage(&message);
        DispatchMessageW(&message);
    }
    return 0;
}

}  // namespace

int WINAPI wWinMain(HINSTANCE instance, HINSTANCE, PWSTR, int) {
    AppendTraceLine();
    InspectOnStart();
    wchar_t stay[32];
    const DWORD length = GetEnvironmentVariableW(L"VEMTAR_SAMPLE_STAY", stay, 32);
    if (length == 0 || length >= 32) return 0;
    return StayLikeTheProduct(instance, lstrcmpW(stay, L"wrongmark") == 0);
}
