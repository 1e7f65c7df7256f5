#include "wizard/display_path.h"

#include <cwchar>
#include <string>

#include "engine/code_page.h"
#include "skin/SkinStyle.h"
#include "winui/ScopedHandles.h"

bool ShortenDisplayPath(wchar_t* path, size_t size) {
    if (size != kDisplayPathUnits) return false;
    std::wstring copy(path, wcsnlen(path, size));
    const size_t ellipsis = copy.find(L"\\...\\");
    if (ellipsis != std::wstring::npos) copy.replace(ellipsis, 5, L"\\");

    const size_t lastSlash = copy.rfind(L'\\');
    if (lastSlash == std::wstring::npos) return false;
    const std::wstring last = copy.substr(lastSlash + 1);
    copy.resize(lastSlash);
    const size_t cut = copy.rfind(L'\\');
    if (cut == std::wstring::npos) return false;

    const std::wstring shortened = copy.substr(0, cut) + L"\\...\\" + last;
    if (shortened.size() >= size) return false;
    wmemcpy(path, shortened.c_str(), shortened.size() + 1);
    return true;
}

namespace {

SIZE Measure(HDC dc, const wchar_t* text) {
    SIZE extent = {0, 0};
    GetTextExtentPoint32W(dc, text, int(wcslen(text)), &extent);
    return extent;
}

}  // namespace

void ComputeDisplayPath(HWND window, const char* installDir, DisplayPath& path) {
    if (!NarrowToWide(installDir, path.text, kDisplayPathUnits)) path.text[0] = L'\0';
    const winui::WindowDc dc(window);
    const winui::Font font(skin::CreateSkinFont(skin::kFontSmall));
    const winui::SelectedObject selected(dc.Get(), font.Get());
    path.extent = Measure(dc.Get(), path.text);
    while (path.extent.cx > kDisplayPathMaxWidth && ShortenDisplayPath(path.text, kDisplayPathUnits))
        path.extent = Measure(dc.Get(), path.text);
}
