#pragma once

// The custom-install window: the install directory (typed or browsed), the shortcut and
// run-at-start options, install, back and cancel. Shown modally, without owner, on a thread of
// its own that the welcome window starts; after an install the progress and finish windows run
// on that thread too.
#include "skin/CCheckButton.h"
#include "skin/CPngButton.h"
#include "skin/CSecondBkgnd.h"
#include "base/handles.h"
#include "wizard/SkinnedMainDlg.h"
#include "wizard/custom_install_validation.h"

class SecondMainDlg : public SkinnedMainDlg, public skin::CSecondBkgnd<SecondMainDlg> {
public:
    // welcome: centred over it, and told where to come back to.
    explicit SecondMainDlg(HWND welcome);
    // Modal; returns kBackResult after the back button. An install or a cancel ends the process.
    INT_PTR Show(HWND owner);

    // The thread that the change-path link starts; parameter: the welcome window's handle.
    static DWORD WINAPI ThreadMain(LPVOID welcome);

protected:
    bool ProcessWindowMessage(UINT message, WPARAM wParam, LPARAM lParam, LRESULT& result) override;

    HWND CancelOwner() override { return GetActiveWindow(); }

private:
    bool OnDestroy();
    bool OnInitDialog();
    bool OnCommand(UINT id, UINT code, HWND control);
    HBRUSH OnCtlColorEdit(HDC dc, HWND control);
    bool OnClick(UINT controlId);

    void CreateControls();
    void ShowInstallDir();
    void Install(PathTrigger trigger);
    void Browse();
    void GoBack();

    HWND welcome_;
    HWND pathEdit_ = nullptr;
    Font pathFont_;
    skin::CPngButton install_, browse_, back_;
    skin::CCheckButton shortcuts_, autoRun_;
};
