#pragma once

// What every window and dialog of the wizard shares: it is dragged by its ground (all but the
// finish notice), and it is named for assistive technology by what it is. The small dialogs also share their set-up and a picture ground.
#include "skin/AccessibleWindow.h"
#include "skin/BackgroundCache.h"
#include "winui/DialogImpl.h"

class SkinnedDialog : public winui::DialogImpl {
public:
    enum class Drag { kByGround, kNone };
    explicit SkinnedDialog(Drag drag = Drag::kByGround) : drag_(drag) {}

protected:
    // The messages every wizard window answers alike; a class calls it after its own map.
    virtual bool ProcessSharedMessage(UINT message, WPARAM wParam, LPARAM lParam, LRESULT& result);

    // What a screen reader is told the window is; the wizard's own name unless a window says more.
    virtual skin::WindowAccessibility Accessible() const { return skin::WindowAccessibility{kWizardAccessibleName}; }
    static constexpr wchar_t kWizardAccessibleName[] = L"Vemtar 安装程序";

    // Modal on `templateId`; `owner` is kept for the set-up's centring.
    INT_PTR ShowModal(HWND owner, UINT templateId);
    HWND Owner() const { return owner_; }
    // The message and cancel dialogs: 300x150 over the owner, with the cut corners.
    void SetUpSmallDialog();

    // A small dialog's ground, built at initialisation and copied on every erase (the large
    // windows answer the erase with their ground mix-in first).
    skin::BackgroundCache ground_;

private:
    bool OnLButtonDown(UINT keys, POINT at);
    bool OnEraseBkgnd(HDC dc);
    LRESULT OnGetObject(WPARAM wParam, LPARAM lParam, bool& handled);

    Drag drag_;
    HWND owner_ = nullptr;
};
