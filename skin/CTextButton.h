// The licence-agreement link: green text on the window ground, a click like an image button's.
#pragma once

#include "skin/CSkinControl.h"
#include "skin/Surface.h"

namespace skin {

class CTextButton : public CSkinControl {
public:
    CTextButton() = default;

    // `param` is accepted like the other controls' creation parameter and not used.
    HWND Create(HWND parent, const RECT& rect, const wchar_t* name, DWORD style, DWORD exStyle, UINT controlId,
                void* param = nullptr);

    const Surface& Look() const { return surface_; }

protected:
    bool ProcessWindowMessage(UINT message, WPARAM wParam, LPARAM lParam, LRESULT& result) override;
    void Click() override;
    void Repaint() override { Paint(); }
    AccessibleInfo Accessible() const override;

private:
    void Compose();
    void Paint();
    bool OnPaint();
    bool OnMouseMove(UINT keys, POINT at);
    bool OnLButtonDown(UINT keys, POINT at);
    bool OnLButtonUp(UINT keys, POINT at);

    PAINTSTRUCT paint_ = {};
    Surface surface_;
    UINT controlId_ = 0;
    int width_ = 0;
    int height_ = 0;
};

}  // namespace skin
