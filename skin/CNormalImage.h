// A picture shown with its white pixels keyed out (the progress bar's end cap).
#pragma once

#include "skin/Surface.h"
#include "winui/WindowImpl.h"

namespace skin {

class CNormalImage : public winui::WindowImpl {
public:
    CNormalImage() = default;

    // Composes picture `imageId` into a width x height look; called after Create.
    void SetImage(int imageId, int width, int height);

    const Surface& Look() const { return surface_; }

protected:
    bool ProcessWindowMessage(UINT message, WPARAM wParam, LPARAM lParam, LRESULT& result) override;

private:
    bool OnPaint();

    PAINTSTRUCT paint_ = {};
    Surface surface_;
    int imageId_ = 0;
    int width_ = 0;
    int height_ = 0;
};

}  // namespace skin
