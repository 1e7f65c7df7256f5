// A text that its window paints on its ground (the welcome window's install folder), given to
// assistive technology as a static text object of its own. It draws nothing and lets the mouse
// through to the window, so the window looks and drags as before.
#pragma once

#include "skin/AccessibleControl.h"
#include "winui/WindowImpl.h"

namespace skin {

class CPaintedText : public winui::WindowImpl {
public:
    // Where the window paints the text, and the whole text (a shortened one is read in full).
    void Place(const RECT& rect, const wchar_t* text);
    const wchar_t* Text() const { return text_; }

protected:
    bool ProcessWindowMessage(UINT message, WPARAM wParam, LPARAM lParam, LRESULT& result) override;

private:
    bool OnPaint();

    wchar_t text_[260] = {};
};

}  // namespace skin
