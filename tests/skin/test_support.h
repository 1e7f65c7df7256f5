// Helpers of the skin tests: reading pixels back from a DC, a host window for the controls and
// pumping its messages.
#pragma once

#include <windows.h>

#include <ostream>
#include <string>
#include <vector>

#include "skin/Surface.h"

#include "winui/DialogImpl.h"
#include "winui/Image.h"

namespace skintest {

struct Rgb {
    int r, g, b;
    bool operator==(const Rgb& other) const { return r == other.r && g == other.g && b == other.b; }
    bool operator!=(const Rgb& other) const { return !(*this == other); }
};
std::ostream& operator<<(std::ostream& out, const Rgb& colour);
bool Near(const Rgb& a, const Rgb& b, int tolerance);

constexpr Rgb kWhite = {255, 255, 255};

// Pixels of a DC's area, copied out of it and read with GetDIBits.
class Pixels {
public:
    Pixels(HDC source, int width, int height, int x = 0, int y = 0);
    Rgb At(int x, int y) const;
    int Width() const { return width_; }
    int Height() const { return height_; }

private:
    int width_, height_;
    std::vector<DWORD> data_;
};

// How many pixels the window `host` shows over `control` differ from `look` keyed over `ground`
// (white pixels of the look show the ground); the first of them is described in `first`.
int DifferingPixels(HWND host, HWND control, const skin::Surface& look, Rgb ground, std::string& first);

// A picture's pixel as stored: colour and alpha, not premultiplied.
struct Rgba {
    int r, g, b, a;
};
Rgba PictureAt(const winui::Image& image, int x, int y);
// What a picture pixel becomes when premultiplied and blended onto white.
Rgb OverWhite(const Rgba& pixel, bool nudgeWhite);

// A popup window on the screen to hold the controls: its ground is one solid colour, and it
// records every click notification it receives.
class HostWindow : public winui::DialogImpl {
public:
    explicit HostWindow(COLORREF ground = RGB(0, 0, 255), int width = 550, int height = 400);
    ~HostWindow() override;
    struct Click {
        WPARAM wParam;
        LPARAM lParam;
    };
    std::vector<Click> clicks;

protected:
    bool ProcessWindowMessage(UINT message, WPARAM wParam, LPARAM lParam, LRESULT& result) override;

private:
    COLORREF ground_;
};

// Handles everything queued for this thread, then returns.
void PumpMessages();
// Pumps this thread's messages until `done` says so or `timeoutMs` pass; the last answer of `done`.
template <class Done>
bool PumpUntil(Done done, DWORD timeoutMs = 5000) {
    const DWORD start = GetTickCount();
    while (!done()) {
        if (GetTickCount() - start > timeoutMs) return done();
        MsgWaitForMultipleObjects(0, nullptr, FALSE, 20, QS_ALLINPUT);
        PumpMessages();
    }
    return true;
}

// The display's real pointer, moved and pressed by xdotool (a Unix program that Wine starts; the
// display's own input path then brings the events to our windows, as a mouse would).
class RealPointer {
public:
    // Moves the pointer to `screen` and waits until the system reports it there.
    bool MoveTo(POINT screen);
    // Presses or releases the left button; the caller waits for the effect it expects.
    bool Press();
    bool Release();
    // Whether xdotool could be started at all.
    static bool Available();

private:
    static bool Run(const char* arguments);
};

// The screen point at the middle of `control`.
POINT CentreOf(HWND control);

}  // namespace skintest
