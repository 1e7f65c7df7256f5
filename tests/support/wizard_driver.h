#pragma once

// Drives the installer's wizard the way another program would: finds its windows by their
// properties, registers an observer window, posts click notifications, reads dialog texts.
#include <windows.h>

#include <filesystem>
#include <functional>
#include <map>
#include <string>
#include <vector>

namespace e2e {

extern const wchar_t kWelcomeProperty[];
extern const wchar_t kMessageProperty[];

// A setup program started without waiting for it.
class RunningSetup {
public:
    RunningSetup(const std::vector<std::wstring>& args, const std::map<std::wstring, std::wstring>& env);
    // Another copy of the setup program.
    RunningSetup(const std::filesystem::path& program, const std::vector<std::wstring>& args,
                 const std::map<std::wstring, std::wstring>& env);
    ~RunningSetup();
    RunningSetup(const RunningSetup&) = delete;
    RunningSetup& operator=(const RunningSetup&) = delete;

    bool Started() const { return process_ != nullptr; }
    DWORD ProcessId() const { return processId_; }
    // Waits up to timeoutMs for the process to end; true with its exit code when it did.
    bool WaitForExit(DWORD timeoutMs, DWORD& exitCode);

private:
    HANDLE process_ = nullptr;
    DWORD processId_ = 0;
};

// A message-only window of this thread that collects the progress notifications posted to it.
class ProgressObserver {
public:
    ProgressObserver();
    ~ProgressObserver();
    HWND Hwnd() const { return window_; }
    // Takes every notification that has arrived so far.
    void Pump();
    const std::vector<int>& Values() const { return values_; }

private:
    HWND window_ = nullptr;
    std::vector<int> values_;
};

// The first top-level window of process `processId` (0: any) marked with the property.
HWND FindMarkedWindowOf(DWORD processId, const wchar_t* property);
// The visible top-level windows of a process with the given client size.
std::vector<HWND> WindowsOfSize(DWORD processId, int width, int height);

// The first visible top-level window owned by `owner` (a dialog the window opened), or null.
HWND FindOwnedWindow(HWND owner);

// Polls `probe` every 50 ms, pumping the observer, until it gives a window or timeoutMs pass.
HWND WaitForWindow(const std::function<HWND()>& probe, DWORD timeoutMs, ProgressObserver* observer = nullptr);
// Waits until a layered window is fully faded in (alpha 255), up to timeoutMs.
bool WaitUntilOpaque(HWND window, DWORD timeoutMs);
// The custom-install window: the setup's other visible 550x400 window, faded in (a failed check
// when it does not fade in); null when none shows within 30 s.
HWND WaitForCustomWindow(DWORD processId, HWND welcome);

// Whether the taskbar shows a button for a visible top-level window (the shell's rule).
bool HasTaskbarButton(HWND window);

// The text of the message dialog's label.
std::wstring MessageText(HWND dialog);
// The click notification a control posts to its parent.
void PostClick(HWND parent, int controlId);

// Saves the screen as a 24-bit BMP (for the README's pictures).
bool SaveScreenshot(const std::filesystem::path& file);

}  // namespace e2e
