#pragma once

// The custom-install window: the install directory (typed or browsed), the shortcut and
// run-at-start options, install, back and cancel. Shown modally, without owner, on a thread of
// its own that the welcome window starts; after an install the progress and finish windows run
// on that thread too.
#include "base/handles.h"
#include "skin/CAlphaImage.h"
#include "skin/CCheckButton.h"
#include "skin/CPngButton.h"
#include "skin/CSecondBkgnd.h"
#include "skin/Fade.h"
#include "winui/DialogImpl.h"
#include "wizard/custom_install_validation.h"

class SecondMainDlg : public winui::DialogImpl, public skin::CSecondBkgnd<SecondMainDlg> {
public:
    // welcome: centred over it, and told where to come back to.
    explicit SecondMainDlg(HWND welcome);
    // Modal; returns 2011 after the back button. An install or a cancel ends the process.
    INT_PTR Show(HWND owner);

    // The thread that the change-path link starts; parameter: the welcome window's handle.
    static DWORD WINAPI ThreadMain(LPVOID welcome);

protected:
    bool ProcessWindowMessage(UINT message, WPARAM wParam, LPARAM lParam, LRESULT& result) override;

private:
    LRESULT OnClose(WPARAM wParam, LPARAM lParam, bool& handled);
    LRESULT OnShowWindow(WPARAM wParam, LPARAM lParam, bool& handled);
    LRESULT OnDestroy(WPARAM wParam, LPARAM lParam, bool& handled);
    LRESULT OnInitDialog(WPARAM wParam, LPARAM lParam, bool& handled);
    LRESULT OnCommand(WPARAM wParam, LPARAM lParam, bool& handled);
    LRESULT OnTimer(WPARAM wParam, LPARAM lParam, bool& handled);
    LRESULT OnCtlColorEdit(WPARAM wParam, LPARAM lParam, bool& handled);
    LRESULT OnLButtonDown(WPARAM wParam, LPARAM lParam, bool& handled);
    LRESULT OnLButtonUp(WPARAM wParam, LPARAM lParam, bool& handled);
    LRESULT OnEraseBackground(WPARAM wParam, LPARAM lParam, bool& handled);

    void CreateControls();
    void ShowInstallDir();
    void Install(PathTrigger trigger);
    void Browse();
    void GoBack();
    void AskToCancel();

    HWND welcome_;
    HWND pathEdit_ = nullptr;
    Font pathFont_;
    skin::Fader fader_;
    skin::CAlphaImage logo_;
    skin::CPngButton minimise_, close_, install_, browse_, back_;
    skin::CCheckButton shortcuts_, autoRun_;
};
