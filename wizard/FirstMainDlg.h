#pragma once

// The welcome window: logo, banner, the big fast-install button, the install directory with the
// change-path link, the consent box with the agreement link, and the footer. Modeless on the
// main thread; other programs find it by its window property and register progress observers
// with it. It owns the remembered install directory, which undoes changes made in the
// custom-install window when the user comes back from there.
#include "engine/install_settings.h"
#include "skin/CAlphaImage.h"
#include "skin/CCheckButton.h"
#include "skin/CFirstBkgnd.h"
#include "skin/CPngButton.h"
#include "skin/CTextButton.h"
#include "skin/Fade.h"
#include "winui/DialogImpl.h"
#include "winui/MessageLoop.h"
#include "wizard/display_path.h"

class FirstMainDlg : public winui::DialogImpl, public skin::CFirstBkgnd<FirstMainDlg>, public winui::IdleHandler {
public:
    FirstMainDlg();
    HWND Open();  // modeless, without owner

    skin::WelcomeTexts GetWelcomeTexts() const;
    bool OnIdle() override { return false; }

protected:
    bool ProcessWindowMessage(UINT message, WPARAM wParam, LPARAM lParam, LRESULT& result) override;

private:
    LRESULT OnLButtonDown(WPARAM wParam, LPARAM lParam, bool& handled);
    LRESULT OnInitDialog(WPARAM wParam, LPARAM lParam, bool& handled);
    LRESULT OnLButtonUp(WPARAM wParam, LPARAM lParam, bool& handled);
    LRESULT OnTimer(WPARAM wParam, LPARAM lParam, bool& handled);
    LRESULT OnShowWindow(WPARAM wParam, LPARAM lParam, bool& handled);
    LRESULT OnDestroy(WPARAM wParam, LPARAM lParam, bool& handled);
    LRESULT OnClose(WPARAM wParam, LPARAM lParam, bool& handled);
    LRESULT OnActivateApp(WPARAM wParam, LPARAM lParam, bool& handled);
    LRESULT OnObserverRegister(WPARAM wParam, LPARAM lParam, bool& handled);
    LRESULT OnObserverUnregister(WPARAM wParam, LPARAM lParam, bool& handled);
    LRESULT OnEraseBackground(WPARAM wParam, LPARAM lParam, bool& handled);
    LRESULT OnCommand(WPARAM wParam, LPARAM lParam, bool& handled);

    void CreateControls();
    void UpdateDisplayPath();
    void PlaceCustomInstallLink();
    void FastInstall();
    void ChangePath();
    void OpenAgreement();
    void AskToCancel();
    bool ConsentGiven() const;
    static bool IsRealShowOrBack(WPARAM showing);

    char rememberedDir_[kInstallDirSize] = {};
    DisplayPath displayPath_ = {};
    skin::Fader fader_;
    skin::CAlphaImage logo_, notice_;
    skin::CPngButton install_, minimise_, close_, customInstall_;
    skin::CCheckButton consent_;
    skin::CTextButton agreement_;
    wchar_t creditLine_[64] = {};
    wchar_t stockCodeLine_[64] = {};
};
