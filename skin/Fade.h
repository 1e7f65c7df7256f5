// Fading a layered window in and out over 18 timer ticks.
#pragma once

#include <windows.h>

namespace skin {

constexpr int kFadeSteps = 18;

struct FadeCurve {
    int increment;      // alpha added per tick
    int top;            // alpha the fade-out starts from
    DWORD pauseBeforeOut;  // milliseconds the fade-out waits before its first tick
};

// Every window but the finish window: 0, 15, ..., 255 and back.
constexpr FadeCurve kWindowFade = {15, 255, 0};
// The finish window never gets fully opaque and lingers before it fades out.
constexpr FadeCurve kFinishFade = {9, 153, 500};

int FadeInAlpha(const FadeCurve& curve, int step);
int FadeOutAlpha(const FadeCurve& curve, int step);

// One window's fade state: the step counter, reset at every start.
class Fader {
public:
    explicit Fader(const FadeCurve& curve) : curve_(curve) {}

    // Step 0 and the timer that drives the ticks.
    void Start(HWND window, UINT_PTR timerId, UINT interval);
    // A fade-in tick; on the last one the timer is killed and the result is true.
    bool TickIn(HWND window, UINT_PTR timerId);
    // A fade-out tick; on the last one the timer is killed and the result is true: the window's
    // end action is due.
    bool TickOut(HWND window, UINT_PTR timerId);

    int Step() const { return step_; }

private:
    FadeCurve curve_;
    int step_ = 0;
};

}  // namespace skin
