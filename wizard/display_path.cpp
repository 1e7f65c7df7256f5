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
    const SelectedObject selected(dc.Get(), font.Get());
    path.extent = CompactPathToWidth(dc.Get(), path.text, kDisplayPathMaxWidth);
}

void CompactPathForMessage(wchar_t* text) {
    const WindowDc dc(nullptr);
    const Font font(skin::CreateSkinFont(skin::kFontQuestion));
    const SelectedObject selected(dc.Get(), font.Get());
    CompactPathToWidth(dc.Get(), text, kMessageLineWidth);
}

SIZE CompactPathToWidth(HDC dc, wchar_t* text, LONG maxWidth) {
    SIZE extent = Measure(dc, text);
    while (extent.cx > maxWidth && ShortenDisplayPath(text, kDisplayPathUnits)) extent = Measure(dc, text);
    while (extent.cx > maxWidth && ShortenLastComponent(text, kDisplayPathUnits)) extent = Measure(dc, text);
    return extent;
}
