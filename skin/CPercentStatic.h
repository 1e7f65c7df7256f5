// The percentage number of the progress window, drawn in large digits over the window picture.
#pragma once

#include "base/handles.h"
#include "skin/Surface.h"
#include "winui/Image.h"
#include "winui/WindowImpl.h"

namespace skin {

// Where the number starts: one digit at 40, two at 20, more at 0.
int PercentTextX(int value);

class CPercentStatic : public winui::WindowImpl {
public:
    CPercentStatic() = default;
    ~CPercentStatic() override;

    // Shows `value`, drawn afresh over the ground.
    void SetPercent(int value);

    const Surface& Look() const { return surface_; }
    const wchar_t* Text() const { return text_; }

protected:
    bool ProcessWindowMessage(UINT message, WPARAM wParam, LPARAM lParam, LRESULT& result) override;

private:
    void ReleaseLook();
    bool OnCreate(const CREATESTRUCTW& creation);
    bool OnPaint();
    bool OnDestroy();
    bool AnswerAccessibility(UINT message, WPARAM wParam, LPARAM lParam, LRESULT& result);

    PAINTSTRUCT paint_ = {};
    RECT rectInParent_ = {};
    Surface surface_;
    winui::Image ground_;
    Font font_;
    std::unique_ptr<SelectedObject> fontSelection_;  // the font stays in the surface
    int width_ = 0;
    int height_ = 0;
    wchar_t text_[8] = {};
};

}  // namespace skin
