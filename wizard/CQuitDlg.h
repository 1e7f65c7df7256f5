#pragma once

// The cancel confirmation: "continue installing" gives 1, "cancel install" reports the cancel
// and gives 2. Modal; Escape, Enter and the system close do nothing.
#include "skin/BackgroundCache.h"
#include "skin/CPngButton.h"
#include "winui/DialogImpl.h"

constexpr INT_PTR kQuitContinue = 1;
constexpr INT_PTR kQuitConfirmed = 2;

class CQuitDlg : public winui::DialogImpl {
public:
    INT_PTR Show(HWND owner);

protected:
    bool ProcessWindowMessage(UINT message, WPARAM wParam, LPARAM lParam, LRESULT& result) override;

private:
    LRESULT OnGetObject(WPARAM wParam, LPARAM lParam, bool& handled);
    LRESULT OnEraseBkgnd(WPARAM wParam, LPARAM lParam, bool& handled);
    LRESULT OnInitDialog(WPARAM wParam, LPARAM lParam, bool& handled);
    LRESULT OnLButtonDown(WPARAM wParam, LPARAM lParam, bool& handled);
    LRESULT OnLButtonUp(WPARAM wParam, LPARAM lParam, bool& handled);

    HWND owner_ = nullptr;
    skin::BackgroundCache background_;
    skin::CPngButton continue_, quit_;
};
