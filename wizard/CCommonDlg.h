#pragma once

// The program's own message box: a text with one button (OK) or, for type 4, two (yes, no).
// Shown modally; the result is 6 for the first button, 7 for the second, -1 when the dialog
// could not be made. Escape, Enter and the system close do nothing. Other programs find an open
// one by its window property.
#include <cstdint>

#include "skin/CPngButton.h"
#include "base/handles.h"
#include "wizard/SkinnedDialog.h"

constexpr int kMessageOneButton = 0;
constexpr int kMessageYesNo = 4;
constexpr INT_PTR kAnswerYes = 6;
constexpr INT_PTR kAnswerNo = 7;

class CCommonDlg : public SkinnedDialog {
public:
    // The text is not copied: it must stay until the dialog is closed (the callers' are constants).
    CCommonDlg(const wchar_t* text, int type) : text_(text), type_(type) {}
    INT_PTR Show(HWND owner);
    // The one-button form over the active window: how the wizard tells the user what to correct.
    static void ShowMessage(const wchar_t* text);
    // The disk-space message naming neededBytes in MiB, rounded up.
    static void ShowDiskSpaceMessage(uint64_t neededBytes);

protected:
    bool ProcessWindowMessage(UINT message, WPARAM wParam, LPARAM lParam, LRESULT& result) override;
    skin::WindowAccessibility Accessible() const override {
        return skin::WindowAccessibility{kWizardAccessibleName, text_};
    }

private:
    bool OnInitDialog();
    HBRUSH OnCtlColorStatic(HDC dc, HWND control);
    bool OnClick(UINT controlId);
    bool OnDestroy();

    const wchar_t* text_;
    int type_;
    Font labelFont_;
    skin::CPngButton first_, second_;
};
