/*
 * Each tick advances the position, derives d from it, picks the percentage from d, and on every
 * fourth d changes the head's frame. The head itself moves only when its frame returns to 0, and
 * the end is tested only then.
 */
#include "wizard/progress_simulation.h"

namespace {

constexpr int kStepTenths = 16;  // 1.6 pixels a tick

}  // namespace

ProgressTick AdvanceProgress(ProgressSimulation& state, bool installDone) {
    ProgressTick tick;
    state.tenths += kStepTenths;
    // This equals tenths / 16: 4544 tenths give d 284, and 284 / 3 is the 94 shown.
    tick.d = state.tenths * 100 / 1600;

    if (tick.d == kProgressWaitTick) {
        if (installDone) {
            tick.showPercent = true;
            tick.percent = 94;
        } else {
            // As 284 is a multiple of 4, the head keeps changing frame during the wait.
            state.tenths -= kStepTenths;  // the next tick computes the same d again
        }
    } else if (tick.d < kProgressWaitTick || tick.d <= 300) {
        tick.showPercent = true;
        tick.percent = tick.d / 3;
    } else {
        tick.showPercent = true;
        tick.percent = 100;
    }

    const bool onBeat = tick.d % 4 == 0;
    if (onBeat) state.headFrame = (state.headFrame + 1) % 3;
    if (state.headFrame == 0 && onBeat) {
        // Without a wait the end comes at d 308: 4928 tenths give (4928 + 310) / 10 = 523, past
        // 510.
        state.headX = (state.tenths + 10 * kProgressStartX) / 10;
        if (state.headX > kProgressEndX) {
            if (installDone) {
                tick.finished = true;
            } else {
                state.tenths -= kStepTenths;
            }
        }
    }
    return tick;
}
