// Helpers of the skin tests: reading pixels back from a DC, a host window for the controls and
// pumping its messages.
#pragma once

#include <windows.h>

#include <ostream>
#include <vector>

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

}  // namespace skintest
