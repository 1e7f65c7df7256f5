#pragma once

// What every window and dialog of the wizard shares: it is dragged by its ground (all but the
// finish notice), and one without a title of its own is named for assistive technology with the
// product's title.
#include "winui/DialogImpl.h"

class SkinnedDialog : public winui::DialogImpl {
public:
    enum class Drag { kByGround, kNone };
    explicit SkinnedDialog(Drag drag = Drag::kByGround) : drag_(drag) {}

protected:
    // The messages every wizard window answers alike; a class calls it after its own map.
    virtual bool ProcessSharedMessage(UINT message, WPARAM wParam, LPARAM lParam, LRESULT& result);

private:
    bool OnLButtonDown(UINT keys, POINT at);
    LRESULT OnGetObject(WPARAM wParam, LPARAM lParam, bool& handled);

    Drag drag_;
};
