// An in-memory dialog template without controls, for dialogs that are not in the resources.
#pragma once

#include <windows.h>

#include <vector>

namespace winui {

class DialogTemplate {
public:
    // Size in dialog units; with DS_SETFONT in the style the font is "MS Shell Dlg" at 8 points.
    DialogTemplate(DWORD style, DWORD exStyle, short width, short height);
    const DLGTEMPLATE* Get() const { return reinterpret_cast<const DLGTEMPLATE*>(words_.data()); }

private:
    void AddWord(WORD value) { words_.push_back(value); }
    void AddString(const wchar_t* text);
    // Whole DWORDs, as the template header asks for; vector storage is aligned for them.
    std::vector<WORD> words_;
};

}  // namespace winui
