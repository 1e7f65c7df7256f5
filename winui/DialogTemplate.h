// An in-memory dialog template without controls, for dialogs that are not in the resources.
#pragma once

#include <windows.h>

#include <cstddef>

namespace winui {

class DialogTemplate {
public:
    // Size in dialog units; with DS_SETFONT in the style the font is "MS Shell Dlg" at 8 points.
    DialogTemplate(DWORD style, DWORD exStyle, short width, short height);
    const DLGTEMPLATE* Get() const { return reinterpret_cast<const DLGTEMPLATE*>(words_); }

private:
    void AddWord(WORD value) { words_[count_++] = value; }
    void AddString(const wchar_t* text);

    static constexpr wchar_t kFontName[] = L"MS Shell Dlg";
    // The header (12 words) and the font: its size and its name with the terminator.
    static constexpr size_t kMaxWords = 12 + 1 + sizeof(kFontName) / sizeof(kFontName[0]);
    // Whole DWORDs, as the template header asks for.
    alignas(DWORD) WORD words_[kMaxWords] = {};
    size_t count_ = 0;
};

}  // namespace winui
