/*
 * Reads windows, device contexts and pictures back as plain colour numbers, and drives real
 * windows for the tests. A comparison captures both the screen and the expected look into top-down
 * pixel arrays, then compares them point by point, with white in the look standing for the ground.
 * Pointer actions start an external process, so a caller must pump messages afterwards before a
 * window can have seen the input.
 */
#include "test_support.h"

#include <cstdio>
#include <cwchar>

#include "base/handles.h"
#include "winui/DialogTemplate.h"

namespace skintest {

std::ostream& operator<<(std::ostream& out, const Rgb& colour) {
    return out << "(" << colour.r << ", " << colour.g << ", " << colour.b << ")";
}

// The channels are judged separately, so with a tolerance of 2, 100 against 102 is near and 100
// against 103 is not, however well the other two agree.
bool Near(const Rgb& a, const Rgb& b, int tolerance) {
    auto close = [tolerance](int x, int y) { return x - y <= tolerance && y - x <= tolerance; };
    return close(a.r, b.r) && close(a.g, b.g) && close(a.b, b.b);
}

Pixels::Pixels(HDC source, int width, int height, int x, int y)
    : width_(width), height_(height), data_(static_cast<size_t>(width) * height) {
    MemoryDc copyDc(source);
    Bitmap copy(CreateCompatibleBitmap(source, width, height));
    {
        // The inner scope ends the selection before GetDIBits runs, which requires a bitmap that
        // is not selected into a device context.
        const SelectedObject selected(copyDc.Get(), copy.Get());
        BitBlt(copyDc.Get(), 0, 0, width, height, source, x, y, SRCCOPY);
    }
    BITMAPINFO info = {};
    info.bmiHeader.biSize = sizeof(info.bmiHeader);
    info.bmiHeader.biWidth = width;
    // A negative height asks for the top row first, so At can use y * width + x. At 32 bits a row
    // needs no padding, which makes the row length exactly the width.
    info.bmiHeader.biHeight = -height;
    info.bmiHeader.biPlanes = 1;
    info.bmiHeader.biBitCount = 32;
    info.bmiHeader.biCompression = BI_RGB;
    GetDIBits(copyDc.Get(), copy.Get(), 0, height, data_.data(), &info, DIB_RGB_COLORS);
}

Rgb Pixels::At(int x, int y) const {
    // Coordinates are not checked against the size. A stored value of 0x00102030 comes out as red
    // 16, green 32, blue 48.
    const DWORD value = data_[static_cast<size_t>(y) * width_ + x];
    return Rgb{static_cast<int>((value >> 16) & 0xFF), static_cast<int>((value >> 8) & 0xFF),
               static_cast<int>(value & 0xFF)};
}

Rgba PictureAt(const winui::Image& image, int x, int y) {
    // The bytes lie in the order blue, green, red, alpha, and the arithmetic fits 24 and 32 bits:
    // at 24 bits, x = 2 is 6 bytes into the row. Without an alpha byte the pixel counts as opaque.
    const BYTE* pixel = image.Bits() + y * image.Pitch() + x * image.BitsPerPixel() / 8;
    const int alpha = image.BitsPerPixel() == 32 ? pixel[3] : 255;
    return Rgba{pixel[2], pixel[1], pixel[0], alpha};
}

// Red 200 at alpha 128 is premultiplied to 100, and the remaining 127 of white makes it 227.
Rgb OverWhite(const Rgba& pixel, bool nudgeWhite) {
    int r = pixel.r * pixel.a / 255, g = pixel.g * pixel.a / 255, b = pixel.b * pixel.a / 255;
    // Only opaque white reaches 255 in all three channels here. Moved to (255, 255, 254), it no
    // longer equals the white that DifferingPixels replaces by the ground.
    if (nudgeWhite && r == 255 && g == 255 && b == 255) b = 254;
    const int rest = 255 - pixel.a;
    return Rgb{r + rest, g + rest, b + rest};
}

// The ground colour is set before Create, because messages may arrive from then on. The template's
// size is only a placeholder in dialog units; SetWindowPos gives the size in pixels, and
// UpdateWindow has pending painting done before the constructor returns.
HostWindow::HostWindow(COLORREF ground, int width, int height) : ground_(ground) {
    const winui::DialogTemplate empty(WS_POPUP | DS_SETFONT, 0, 10, 10);
    Create(nullptr, empty.Get());
    SetWindowPos(Hwnd(), HWND_TOP, 40, 40, width, height, SWP_SHOWWINDOW | SWP_NOACTIVATE);
    UpdateWindow(Hwnd());
}

HostWindow::~HostWindow() {
    // Destroyed here, the window can still send its last messages to this class's override. The
    // handle is null if the window has already gone.
    if (Hwnd()) DestroyWindow(Hwnd());
}

bool HostWindow::ProcessWindowMessage(UINT message, WPARAM wParam, LPARAM lParam, LRESULT& result) {
    if (message == WM_ERASEBKGND) {
        RECT client = {};
        GetClientRect(Hwnd(), &client);
        const Brush brush(CreateSolidBrush(ground_));
        FillRect(reinterpret_cast<HDC>(wParam), &client, brush.Get());
        // A non-zero answer tells the system that the background is already erased.
        result = 1;
        return true;
    }
    if (message == WM_LBUTTONUP) {
        clicks.push_back(Click{wParam, lParam});
        result = 0;
        return true;
    }
    return false;
}

void PumpMessages() {
    MSG message;
    // The null window takes messages for every window of this thread and those posted to the
    // thread itself. WM_QUIT is removed like the others and does not end the loop.
    while (PeekMessageW(&message, nullptr, 0, 0, PM_REMOVE)) {
        TranslateMessage(&message);
        DispatchMessageW(&message);
    }
}

// The host must be visible and painted, since its pixels are read from the window itself. When
// nothing differs, `first` keeps its old content.
int DifferingPixels(HWND host, HWND control, const skin::Surface& look, Rgb ground, std::string& first) {
    const RECT rect = skin::RectInParent(control);
    const int width = rect.right - rect.left, height = rect.bottom - rect.top;
    const WindowDc windowDc(host);
    const Pixels shown(windowDc.Get(), width, height, rect.left, rect.top);
    const Pixels wanted(look.Dc(), width, height);
    int differing = 0;
    for (int y = 0; y < height; ++y) {
        for (int x = 0; x < width; ++x) {
            const Rgb want = wanted.At(x, y) == kWhite ? ground : wanted.At(x, y);
            const Rgb got = shown.At(x, y);
            if (got == want) continue;
            // True for the first mismatch only, in row order from the top left.
            if (differing++ == 0) {
                first = std::to_string(x) + "," + std::to_string(y) + ": (" + std::to_string(got.r) + ", " +
                        std::to_string(got.g) + ", " + std::to_string(got.b) + ")";
            }
        }
    }
    return differing;
}

// xdotool's Unix path, as Wine opens Unix files outside every drive of the prefix.
static const wchar_t kXdotool[] = L"\\\\?\\unix\\usr\\bin\\xdotool";

bool RealPointer::Run(const char* arguments) {
    wchar_t command[256];
    const int written = swprintf(command, 256, L"\"%ls\" %hs", kXdotool, arguments);
    // swprintf gives a negative number when the command does not fit into the 256 characters.
    if (written <= 0) return false;
    STARTUPINFOW startup = {};
    startup.cb = sizeof(startup);
    PROCESS_INFORMATION process = {};
    // CreateProcessW may write into its command line, hence the local array instead of a constant
    // string.
    if (!CreateProcessW(nullptr, command, nullptr, nullptr, FALSE, 0, nullptr, nullptr, &startup, &process))
        return false;
    // The wait is bounded and its outcome is not looked at: true from Run means that the process
    // started, not that it did its work.
    WaitForSingleObject(process.hProcess, 5000);
    CloseHandle(process.hThread);
    CloseHandle(process.hProcess);
    return true;
}

bool RealPointer::Available() { return GetFileAttributesW(kXdotool) != INVALID_FILE_ATTRIBUTES; }

bool RealPointer::MoveTo(POINT screen) {
    // "mousemove --sync" to where the pointer already is waits for a move that never comes
    // (xdotool gives up after about 15 s); left behind, it holds the test's output open.
    POINT now = {};
    if (GetCursorPos(&now) && now.x == screen.x && now.y == screen.y) return true;
    char arguments[64];
    snprintf(arguments, sizeof(arguments), "mousemove --sync %ld %ld", screen.x, screen.y);
    if (!Run(arguments)) return false;
    // Pumping while waiting lets this thread's windows handle the mouse messages that the move
    // causes.
    return PumpUntil([screen] {
        POINT now = {};
        return GetCursorPos(&now) && now.x == screen.x && now.y == screen.y;
    });
}

bool RealPointer::Press() { return Run("mousedown 1"); }

bool RealPointer::Release() { return Run("mouseup 1"); }

POINT CentreOf(HWND control) {
    RECT rect = {};
    GetWindowRect(control, &rect);
    return POINT{(rect.left + rect.right) / 2, (rect.top + rect.bottom) / 2};
}

}  // namespace skintest
