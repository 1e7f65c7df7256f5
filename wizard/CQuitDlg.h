#pragma once

// The cancel confirmation: "continue installing" gives 1, "cancel install" reports the cancel
// and gives 2. Modal; Escape, Enter and the system close do nothing.
#include "skin/CPngButton.h"
#include "skin/SkinStyle.h"
#include "wizard/SkinnedDialog.h"

constexpr INT_PTR kQuitContinue = 1;
constexpr INT_PTR kQuitConfirmed = 2;

class CQuitDlg : public SkinnedDialog {
public:
    INT_PTR Show(HWND owner);

protected:
    bool ProcessWindowMessage(UINT message, WPARAM wParam, LPARAM lParam, LRESULT& result) override;
    // The question is painted on the ground: a reader is given it as the dialog's text.
    skin::WindowAccessibility Accessible() const override {
        return skin::WindowAccessibility{kWizardAccessibleName, skin::kCancelQuestionText};
    }

private:
    bool OnInitDialog();
    bool OnClick(UINT controlId);

    skin::CPngButton continue_, quit_;
};
