#pragma once

// The progress window: starts the install job on its own thread and shows a simulated progress
// (bar and percentage, told to the observers on every tick) until the job is done, then fades
// out and shows the finish notice, which ends the process. It cannot be closed or cancelled.
#include "base/handles.h"
#include "skin/CAlphaImage.h"
#include "skin/CNormalImage.h"
#include "skin/CPercentStatic.h"
#include "skin/CThirdBkgnd.h"
#include "skin/Fade.h"
#include "skin/ProgressBar.h"
#include "winui/DialogImpl.h"
#include "wizard/progress_simulation.h"

class ThirdMainDlg : public winui::DialogImpl, public skin::CThirdBkgnd<ThirdMainDlg> {
public:
    ThirdMainDlg();
    ~ThirdMainDlg() override;
    // Modal; owner is the window that was active. Returns only if the dialog cannot be made.
    INT_PTR Show(HWND owner);

protected:
    bool ProcessWindowMessage(UINT message, WPARAM wParam, LPARAM lParam, LRESULT& result) override;

private:
    LRESULT OnGetObject(WPARAM wParam, LPARAM lParam, bool& handled);
    LRESULT OnPaint(WPARAM wParam, LPARAM lParam, bool& handled);
    LRESULT OnShowWindow(WPARAM wParam, LPARAM lParam, bool& handled);
    LRESULT OnInitDialog(WPARAM wParam, LPARAM lParam, bool& handled);
    LRESULT OnTimer(WPARAM wParam, LPARAM lParam, bool& handled);
    LRESULT OnLButtonDown(WPARAM wParam, LPARAM lParam, bool& handled);
    LRESULT OnEraseBackground(WPARAM wParam, LPARAM lParam, bool& handled);
    LRESULT OnDestroy(WPARAM wParam, LPARAM lParam, bool& handled);

    void Tick();
    void DrawBar();
    void ShowPercent(int value);

    HWND owner_ = nullptr;
    WindowDc windowDc_;  // kept for drawing the bar outside the paint cycle
    skin::ProgressBar bar_;
    ProgressSimulation simulation_;
    skin::Fader fader_;
    skin::CAlphaImage logo_, banner_;
    skin::CNormalImage endCap_;
    skin::CPercentStatic percent_;
};
