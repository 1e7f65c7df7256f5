#pragma once

// The program's own message box: a text with one button (OK) or, for type 4, two (yes, no).
// Shown modally; the result is 6 for the first button, 7 for the second, -1 when the dialog
// could not be made. Escape, Enter and the system close do nothing. Other programs find an open
// one by its window property.
#include "base/handles.h"
#include "skin/BackgroundCache.h"
#include "skin/CPngButton.h"
#include "winui/DialogImpl.h"

constexpr int kMessageOneButton = 0;
constexpr int kMessageYesNo = 4;
constexpr INT_PTR kAnswerYes = 6;
constexpr INT_PTR kAnswerNo = 7;

class CCommonDlg : public winui::DialogImpl {
public:
    // The text is not copied: it must stay until the dialog is closed (the callers' are constants).
    CCommonDlg(const wchar_t* text, int type) : text_(text), type_(type) {}
    INT_PTR Show(HWND owner);

protected:
    bool ProcessWindowMessage(UINT message, WPARAM wParam, LPARAM lParam, LRESULT& result) override;

private:
    LRESULT OnGetObject(WPARAM wParam, LPARAM lParam, bool& handled);
    LRESULT OnEraseBkgnd(WPARAM wParam, LPARAM lParam, bool& handled);
    LRESULT OnInitDialog(WPARAM wParam, LPARAM lParam, bool& handled);
    LRESULT OnCtlColorStatic(WPARAM wParam, LPARAM lParam, bool& handled);
    LRESULT OnLButtonDown(WPARAM wParam, LPARAM lParam, bool& handled);
    LRESULT OnLButtonUp(WPARAM wParam, LPARAM lParam, bool& handled);
    LRESULT OnDestroy(WPARAM wParam, LPARAM lParam, bool& handled);

    const wchar_t* text_;
    int type_;
    HWND owner_ = nullptr;
    skin::BackgroundCache background_;
    Font labelFont_;
    skin::CPngButton first_, second_;
};
