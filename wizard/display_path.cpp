/*
 * Converts the install directory for display and shortens it step by step, measuring after each
 * step so that text and extent stay in agreement.
 */
#include "wizard/display_path.h"

#include <cwchar>

#include "base/code_page.h"
#include "base/handles.h"
#include "skin/SkinStyle.h"

namespace {

SIZE Measure(HDC dc, const wchar_t* text) {
    SIZE extent = {0, 0};
    GetTextExtentPoint32W(dc, text, int(wcslen(text)), &extent);
    return extent;
}

}  // namespace

void ComputeDisplayPath(HWND window, const char* installDir, DisplayPath& path) {
    if (!NarrowToWide(installDir, path.text, kDisplayPathUnits)) path.text[0] = L'\0';
    const WindowDc dc(window);
    const Font font(skin::CreateSkinFont(skin::kFontSmall));
    // Declared last and so destroyed first: the font leaves the context before it is deleted.
    const SelectedObject selected(dc.Get(), font.Get());
    path.extent = Measure(dc.Get(), path.text);
    // Also ends when nothing more can be shortened, so the result may stay wider than 300 pixels.
    while (path.extent.cx > kDisplayPathMaxWidth && ShortenDisplayPath(path.text, kDisplayPathUnits))
        path.extent = Measure(dc.Get(), path.text);
}
