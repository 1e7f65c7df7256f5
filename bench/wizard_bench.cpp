// Times the wizard's start: from just before the setup program is started to its welcome window
// (found by the window's property) showing its first visible fade step (layered alpha above 0).
//   wizard_bench.exe SETUP_EXE     prints "window_ms alpha_ms", or "fail" after 30 s
// The setup program is ended afterwards.
#include <windows.h>

#include <cstdio>

namespace {

constexpr wchar_t kWelcomeProperty[] = L"{C1C34E82-35D5-4AE9-B1E5-5CBA8903B15E}";
constexpr DWORD kTimeoutMs = 30000;

struct Search {
    DWORD processId;
    HWND found;
};

// EnumWindows goes on to the next window while this returns TRUE and stops at FALSE, so the first
// match is kept.
BOOL CALLBACK FindWelcome(HWND window, LPARAM context) {
    Search* search = reinterpret_cast<Search*>(context);
    DWORD owner = 0;
    GetWindowThreadProcessId(window, &owner);
    if (owner != search->processId) return TRUE;
    // The property has to hold the window's own handle. A window without it yields null and is
    // passed over.
    if (GetPropW(window, kWelcomeProperty) != reinterpret_cast<HANDLE>(window)) return TRUE;
    search->found = window;
    return FALSE;
}

// The attributes can be read only after the window has been given them with
// SetLayeredWindowAttributes; until then the call fails and the fade counts as not started. The
// alpha value means something only when LWA_ALPHA is set.
bool FadeStarted(HWND window) {
    BYTE alpha = 0;
    DWORD flags = 0;
    return IsWindowVisible(window) && GetLayeredWindowAttributes(window, nullptr, &alpha, &flags) &&
           (flags & LWA_ALPHA) && alpha > 0;
}

}  // namespace

int wmain(int argc, wchar_t** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: wizard_bench SETUP_EXE\n");
        return 2;
    }
    wchar_t commandLine[MAX_PATH + 4];
    // The quotes keep a path with spaces together as one argument. The text goes into a local
    // array because CreateProcessW may write to its command line.
    wsprintfW(commandLine, L"\"%s\"", argv[1]);

    LARGE_INTEGER frequency, start, now;
    QueryPerformanceFrequency(&frequency);
    STARTUPINFOW startup = {};
    startup.cb = sizeof startup;
    PROCESS_INFORMATION process = {};
    QueryPerformanceCounter(&start);
    if (!CreateProcessW(argv[1], commandLine, nullptr, nullptr, FALSE, 0, nullptr, nullptr, &startup, &process)) {
        std::printf("fail\n");
        return 1;
    }
    // Ticks times 1000 over ticks per second: at a frequency of 10,000,000, a difference of 25,000
    // ticks is 2.5 ms.
    auto elapsedMs = [&] {
        QueryPerformanceCounter(&now);
        return double(now.QuadPart - start.QuadPart) * 1000.0 / double(frequency.QuadPart);
    };

    Search search = {process.dwProcessId, nullptr};
    // A value of -1 means not reached; alphaMs still negative after the loop is how a timeout is
    // told from success.
    double windowMs = -1, alphaMs = -1;
    while (elapsedMs() < kTimeoutMs) {
        if (!search.found) {
            EnumWindows(FindWelcome, reinterpret_cast<LPARAM>(&search));
            if (search.found) windowMs = elapsedMs();
        }
        if (search.found && FadeStarted(search.found)) {
            alphaMs = elapsedMs();
            break;
        }
        // The pause keeps the polling from taking a whole processor, at the price that both times
        // can be late by at least a millisecond.
        Sleep(1);
    }
    // Runs after success and timeout alike. TerminateProcess returns before the process is gone,
    // so the wait gives it up to 5 s to end.
    TerminateProcess(process.hProcess, 0);
    WaitForSingleObject(process.hProcess, 5000);
    CloseHandle(process.hThread);
    CloseHandle(process.hProcess);
    if (alphaMs < 0) {
        std::printf("fail\n");
        return 1;
    }
    std::printf("%.1f %.1f\n", windowMs, alphaMs);
    return 0;
}
