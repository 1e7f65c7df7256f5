/*
 * Builds an in-memory dialog template without controls as a run of 16-bit words, which the system
 * reads by position, so the order of the AddWord calls is the format.
 */
#include "winui/DialogTemplate.h"

namespace winui {

void DialogTemplate::AddString(const wchar_t* text) {
    for (; *text; ++text) AddWord(static_cast<WORD>(*text));
    AddWord(0);
}

DialogTemplate::DialogTemplate(DWORD style, DWORD exStyle, short width, short height) {
    AddWord(LOWORD(style));
    AddWord(HIWORD(style));
    AddWord(LOWORD(exStyle));
    AddWord(HIWORD(exStyle));
    AddWord(0);  // no controls
    AddWord(0);  // x
    AddWord(0);  // y
    AddWord(static_cast<WORD>(width));
    AddWord(static_cast<WORD>(height));
    AddWord(0);  // no menu
    AddWord(0);  // the dialog class
    AddWord(0);  // empty title
    // The point size and font name may be present only when the style has DS_SETFONT.
    if (style & DS_SETFONT) {
        AddWord(8);
        AddString(kFontName);
    }
}

}  // namespace winui
