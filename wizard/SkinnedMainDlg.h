#pragma once

// What the three large windows share: the 550x400 set-up with the logo, the caption buttons of the
// welcome and custom-install windows, the fades with their end actions, and the cancel question.
#include "skin/CAlphaImage.h"
#include "skin/CPngButton.h"
#include "skin/Fade.h"
#include "wizard/SkinnedDialog.h"

class SkinnedMainDlg : public SkinnedDialog {
public:
    // What the custom-install window's dialog ends with after its back button.
    static constexpr INT_PTR kBackResult = 2011;

protected:
    SkinnedMainDlg();

    bool ProcessSharedMessage(UINT message, WPARAM wParam, LPARAM lParam, LRESULT& result) override;

    // Size, layered style, centring over `reference` (the owner or the work area when null), the
    // title when there is one, and the icons.
    void SetUpWindow(HWND reference, const char* title);
    void CreateLogo();
    // Minimise and close, at the top right; `closeName` is the close button's window name.
    void CreateCaptionButtons(const wchar_t* closeName);

    // Step 0 and the fade timer `timerId`, whose end action the fade switch runs.
    void StartFade(UINT_PTR timerId);
    // The cancel question; on confirmation the observers are told of the cancel and the process
    // ends after the fade-out.
    void AskToCancel();

    // The cancel question's owner.
    virtual HWND CancelOwner() { return Hwnd(); }
    // At the end of the fade-in.
    virtual void OnFadedIn() {}
    // At the end of the plain fade-out; the window hides.
    virtual void OnFadedOut() { ShowWindow(Hwnd(), SW_HIDE); }

    skin::CPngButton minimise_, close_;

private:
    bool OnTimer(UINT_PTR id);
    bool OnShowWindow(BOOL shown, UINT status);
    bool OnClose();
    bool OnClick(UINT controlId);

    skin::Fader fader_;
    skin::CAlphaImage logo_;
};
