/*
 * Steps a layered window's alpha from a timer. Start resets the counter; each tick applies the
 * alpha of the current step and then advances it. The timer is killed after step 17, the
 * eighteenth tick.
 */
#include "skin/Fade.h"

namespace skin {

// Step 17 gives 15 * 17 = 255 for the window fade and 9 * 17 = 153 for the finish fade, so neither
// wraps.
int FadeInAlpha(const FadeCurve& curve, int step) { return (curve.increment * step) % 256; }

// At step 17 both curves reach 0: 255 - 255 and 153 - 153.
int FadeOutAlpha(const FadeCurve& curve, int step) { return curve.top - (curve.increment * step) % 256; }

void Fader::Start(HWND window, UINT_PTR timerId, UINT interval) {
    step_ = 0;
    SetTimer(window, timerId, interval, nullptr);
}

bool Fader::TickIn(HWND window, UINT_PTR timerId) {
    SetLayeredWindowAttributes(window, 0, static_cast<BYTE>(FadeInAlpha(curve_, step_)), LWA_ALPHA);
    ++step_;
    if (step_ < kFadeSteps) return false;
    KillTimer(window, timerId);
    return true;
}

bool Fader::TickOut(HWND window, UINT_PTR timerId) {
    // Blocks this window's thread only, as the finish window's pause is meant to.
    if (step_ == 0 && curve_.pauseBeforeOut) Sleep(curve_.pauseBeforeOut);
    SetLayeredWindowAttributes(window, 0, static_cast<BYTE>(FadeOutAlpha(curve_, step_)), LWA_ALPHA);
    ++step_;
    if (step_ < kFadeSteps) return false;
    KillTimer(window, timerId);
    return true;
}

}  // namespace skin
