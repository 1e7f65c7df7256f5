// A check box drawn from the 13x13 check picture with its label beside it. Every release over it
// toggles the state, which the parent reads with FrameIndex(): 1 checked, 0 unchecked.
#pragma once

#include "skin/CSkinControl.h"
#include "skin/Surface.h"

namespace skin {

class CCheckButton : public CSkinControl {
public:
    CCheckButton() = default;

    HWND Create(HWND parent, const RECT& rect, const wchar_t* name, DWORD style, DWORD exStyle, UINT controlId,
                const wchar_t* label);

    int FrameIndex() const { return frameIndex_; }
    const Surface& Frame(int index) const { return frames_[index & 1]; }

    // Where the box sits in each look, and where the label starts.
    static constexpr int kBoxTop = 1;
    static constexpr int kBoxSize = 13;
    static constexpr int kLabelLeft = 17;

protected:
    bool ProcessWindowMessage(UINT message, WPARAM wParam, LPARAM lParam, LRESULT& result) override;
    void Click() override;
    void Repaint() override { Paint(); }
    AccessibleInfo Accessible() const override { return AccessibleInfo{label_, ROLE_SYSTEM_CHECKBUTTON}; }
    long AccessibleStateFlags() const override { return frameIndex_ == 1 ? STATE_SYSTEM_CHECKED : 0; }

private:
    void Compose(const wchar_t* label);
    void Paint();
    bool OnPaint();
    bool OnMouseMove(UINT keys, POINT at);
    bool OnLButtonDown(UINT keys, POINT at);
    bool OnLButtonUp(UINT keys, POINT at);

    PAINTSTRUCT paint_ = {};
    Surface frames_[2];
    UINT controlId_ = 0;
    int frameIndex_ = 1;
    int width_ = 0;
    int height_ = 0;
    wchar_t label_[64] = {};
};

}  // namespace skin
