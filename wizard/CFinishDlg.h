#pragma once

// The finish notice: picture only, above other windows, never more than 153/255 opaque. It fades
// in, waits half a second, fades out, starts the product when that is wanted and ends the
// process with exit code 0. It cannot be moved or closed.
#include "skin/BackgroundCache.h"
#include "skin/Fade.h"
#include "winui/DialogImpl.h"

class CFinishDlg : public winui::DialogImpl {
public:
    CFinishDlg();
    INT_PTR Show(HWND owner);

protected:
    bool ProcessWindowMessage(UINT message, WPARAM wParam, LPARAM lParam, LRESULT& result) override;

private:
    LRESULT OnGetObject(WPARAM wParam, LPARAM lParam, bool& handled);
    LRESULT OnEraseBkgnd(WPARAM wParam, LPARAM lParam, bool& handled);
    LRESULT OnShowWindow(WPARAM wParam, LPARAM lParam, bool& handled);
    LRESULT OnInitDialog(WPARAM wParam, LPARAM lParam, bool& handled);
    LRESULT OnTimer(WPARAM wParam, LPARAM lParam, bool& handled);

    skin::BackgroundCache background_;
    skin::Fader fader_;
};
