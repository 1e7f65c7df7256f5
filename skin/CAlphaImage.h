// A picture with soft edges laid over the window picture. Opaque: its ground is a copy of the
// window picture's own pixels under it, so it looks transparent.
#pragma once

#include "skin/Surface.h"
#include "winui/Image.h"
#include "winui/WindowImpl.h"

namespace skin {

class CAlphaImage : public winui::WindowImpl {
public:
    CAlphaImage() = default;

    HWND Create(HWND parent, const RECT& rect, const wchar_t* name, DWORD style, DWORD exStyle, UINT childId,
                int imageId);

    const Surface& Look() const { return surface_; }

protected:
    bool ProcessWindowMessage(UINT message, WPARAM wParam, LPARAM lParam, LRESULT& result) override;

private:
    void Compose();
    bool OnPaint();

    winui::Image foreground_;
    winui::Image ground_;
    PAINTSTRUCT paint_ = {};
    Surface surface_;
    int imageId_ = 0;
    int width_ = 0;
    int height_ = 0;
};

}  // namespace skin
