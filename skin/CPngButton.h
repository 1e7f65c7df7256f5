// An image button drawn from a strip picture: the left frame normal, the right frame when the
// pointer rests on it. Painted with the white key so the window ground shows around it.
#pragma once

#include "skin/CSkinControl.h"
#include "skin/Surface.h"

namespace skin {

class CPngButton : public CSkinControl {
public:
    CPngButton() = default;

    // `rect` sets the control's size, which is also the size of one frame of picture `imageId`.
    HWND Create(HWND parent, const RECT& rect, const wchar_t* name, DWORD style, DWORD exStyle, UINT controlId,
                int imageId);

    int FrameIndex() const { return frameIndex_; }
    const Surface& Frame(int index) const { return frames_[index & 1]; }

protected:
    bool ProcessWindowMessage(UINT message, WPARAM wParam, LPARAM lParam, LRESULT& result) override;
    void Click() override;
    void ShowPressed() override { ShowFrame(0); }
    void Repaint() override { Paint(); }
    AccessibleInfo Accessible() const override;

private:
    void Compose();
    void Paint();
    void ShowFrame(int index);
    bool OnPaint();
    bool OnMouseMove(UINT keys, POINT at);
    bool OnMouseHover();
    bool OnMouseLeave();
    bool OnLButtonDown(UINT keys, POINT at);
    bool OnLButtonUp(UINT keys, POINT at);

    PAINTSTRUCT paint_ = {};
    Surface frames_[2];
    TRACKMOUSEEVENT tracking_ = {};
    int imageId_ = 0;
    UINT controlId_ = 0;
    int frameIndex_ = 0;
    int width_ = 0;
    int height_ = 0;
};

}  // namespace skin
