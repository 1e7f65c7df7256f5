#pragma once

// The welcome window: logo, banner, the big fast-install button, the install directory with the
// change-path link, the consent box with the agreement link, and the footer. Modeless on the
// main thread; other programs find it by its window property and register progress observers
// with it. It owns its install directory: the custom-install window starts from it and keeps its
// own changes, so coming back from there finds the directory as it was.
#include "engine/install_settings.h"
#include "skin/CAlphaImage.h"
#include "skin/CCheckButton.h"
#include "skin/CFirstBkgnd.h"
#include "skin/CPaintedText.h"
#include "skin/CPngButton.h"
#include "skin/CTextButton.h"
#include "winui/MessageLoop.h"
#include "wizard/SecondMainDlg.h"
#include "wizard/SkinnedMainDlg.h"
#include "wizard/display_path.h"

class FirstMainDlg : public SkinnedMainDlg, public skin::CFirstBkgnd<FirstMainDlg>, public winui::IdleHandler {
public:
    FirstMainDlg();
    HWND Open();  // modeless, without owner

    skin::WelcomeTexts GetWelcomeTexts() const;
    bool OnIdle() override { return false; }

protected:
    bool ProcessWindowMessage(UINT message, WPARAM wParam, LPARAM lParam, LRESULT& result) override;

private:
    bool OnInitDialog();
    bool OnClick(UINT controlId);
    bool OnShowWindow(BOOL shown, UINT status);
    bool OnDestroy();
    bool OnActivateApp();
    LRESULT OnObserverRegister(WPARAM wParam, LPARAM lParam, bool& handled);
    LRESULT OnObserverUnregister(WPARAM wParam, LPARAM lParam, bool& handled);
    bool OnCommand(UINT id, UINT code, HWND control);

    void CreateControls();
    void UpdateDisplayPath();
    void PlaceCustomInstallLink();
    void FastInstall();
    void ChangePath();
    void OpenAgreement();
    bool ConsentGiven() const;

    // The window's own install directory (the prefilled one), handed to the job by the fast
    // install and to the custom-install window when it opens.
    char rememberedDir_[kInstallDirSize] = {};
    CustomInstallStart customInstallStart_ = {};
    DisplayPath displayPath_ = {};
    skin::CAlphaImage notice_;
    skin::CPngButton install_, customInstall_;
    skin::CCheckButton consent_;
    skin::CTextButton agreement_;
    skin::CPaintedText installPath_;  // the painted install folder, for assistive technology
    wchar_t creditLine_[64] = {};
    wchar_t stockCodeLine_[64] = {};
};
