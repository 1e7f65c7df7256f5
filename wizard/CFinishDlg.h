#pragma once

// The finish notice: picture only, above other windows, never more than 153/255 opaque. It fades
// in, waits half a second, fades out, starts the product when that is wanted and ends the
// process with exit code 0. It cannot be moved or closed.
#include "skin/Fade.h"
#include "wizard/SkinnedDialog.h"

class CFinishDlg : public SkinnedDialog {
public:
    CFinishDlg();
    INT_PTR Show(HWND owner);

protected:
    bool ProcessWindowMessage(UINT message, WPARAM wParam, LPARAM lParam, LRESULT& result) override;
    // The notice's picture says the install is complete: a reader hears it as an alert.
    skin::WindowAccessibility Accessible() const override {
        return skin::WindowAccessibility{kFinishedText, kFinishedText, ROLE_SYSTEM_ALERT};
    }
    static constexpr wchar_t kFinishedText[] = L"安装完成";

private:
    bool OnShowWindow(BOOL shown, UINT status);
    bool OnInitDialog();
    bool OnTimer(UINT_PTR id);

    skin::Fader fader_;
};
