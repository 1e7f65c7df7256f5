#pragma once

// The progress window: starts the install job on its own thread and shows a simulated progress
// (bar and percentage, told to the observers on every tick) until the job is done, then fades
// out and shows the finish notice, which ends the process. It cannot be closed or cancelled.
#include "base/handles.h"
#include "skin/CAlphaImage.h"
#include "skin/CNormalImage.h"
#include "skin/CPercentStatic.h"
#include "skin/CThirdBkgnd.h"
#include "skin/ProgressBar.h"
#include "wizard/SkinnedMainDlg.h"
#include "wizard/progress_simulation.h"

class ThirdMainDlg : public SkinnedMainDlg, public skin::CThirdBkgnd<ThirdMainDlg> {
public:
    ThirdMainDlg();
    ~ThirdMainDlg() override;
    // Modal; owner is the window that was active. Returns only if the dialog cannot be made.
    INT_PTR Show(HWND owner);

protected:
    bool ProcessWindowMessage(UINT message, WPARAM wParam, LPARAM lParam, LRESULT& result) override;
    void OnFadedIn() override;
    // Stays, fully transparent, under the finish notice until the process ends.
    void OnFadedOut() override;
    skin::WindowAccessibility Accessible() const override { return skin::WindowAccessibility{L"安装进度"}; }

private:
    bool OnPaint();
    bool OnInitDialog();
    bool OnTimer(UINT_PTR id);
    bool OnClose();
    bool OnDestroy();

    void Tick();
    void EndIncomplete();
    void DrawBar();
    void ShowPercent(int value);

    WindowDc windowDc_;  // kept for drawing the bar outside the paint cycle
    skin::ProgressBar bar_;
    ProgressSimulation simulation_;
    skin::CAlphaImage banner_;
    skin::CNormalImage endCap_;
    skin::CPercentStatic percent_;
};
