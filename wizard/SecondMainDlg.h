#pragma once

// The custom-install window: the install directory (typed or browsed), the shortcut and
// run-at-start options, install, back and cancel. Shown modally, without owner, on a thread of
// its own that the welcome window starts; after an install the progress and finish windows run
// on that thread too.
#include "skin/CCheckButton.h"
#include "skin/CPngButton.h"
#include "skin/CSecondBkgnd.h"
#include "base/handles.h"
#include "engine/install_settings.h"
#include "wizard/SkinnedMainDlg.h"
#include "wizard/custom_install_validation.h"

// What the welcome window hands the custom-install thread; both stay unchanged for the life of
// the process.
struct CustomInstallStart {
    HWND welcome;            // centred over it, and told where to come back to
    const char* installDir;  // the welcome window's directory, the one the path box starts with
};

class SecondMainDlg : public SkinnedMainDlg, public skin::CSecondBkgnd<SecondMainDlg> {
public:
    explicit SecondMainDlg(const CustomInstallStart& start);
    // Modal; returns kBackResult after the back button. An install or a cancel ends the process.
    INT_PTR Show(HWND owner);

    // The thread that the change-path link starts; parameter: a CustomInstallStart.
    static DWORD WINAPI ThreadMain(LPVOID start);

protected:
    bool ProcessWindowMessage(UINT message, WPARAM wParam, LPARAM lParam, LRESULT& result) override;

    HWND CancelOwner() override { return GetActiveWindow(); }

private:
    bool OnDestroy();
    bool OnInitDialog();
    bool OnCommand(UINT id, UINT code, HWND control);
    void OnEnter();
    bool OnPathBoxFull();
    HBRUSH OnCtlColorEdit(HDC dc, HWND control);
    bool OnClick(UINT controlId);

    void CreateControls();
    void ShowInstallDir();
    void Install(PathTrigger trigger);
    void Browse();
    void GoBack();

    HWND welcome_;
    // The window's own directory: the typed or browsed one of the last attempt. Only an accepted
    // install hands it to the job (installDir), under the install request.
    char dir_[kInstallDirSize] = {};
    bool leaving_ = false;  // back was chosen: no install, no browse any more
    HWND pathEdit_ = nullptr;
    Font pathFont_;
    skin::CPngButton install_, browse_, back_;
    skin::CCheckButton shortcuts_, autoRun_;
};
