#pragma once

// The progress window's simulated progress. The install job reports nothing but its end, so the
// bar advances 1.6 pixels per 30 ms tick, waits at 94 % until the job is done, then runs on to
// the end. Pure: the window applies each tick's result.
//
// The bar position is kept in tenths of a pixel so that the tick count d grows by exactly one
// per tick (a floating-point sum of 1.6 drifts below whole numbers and would repeat values).
struct ProgressSimulation {
    int tenths = 0;     // simulated progress, in tenths of a pixel
    int headFrame = 1;  // 0 to 2
    int headX = 31;     // left edge of the head, client coordinates
};

struct ProgressTick {
    int d = 0;               // the tick value: progress x 100 / 160
    bool showPercent = false;
    int percent = 0;         // shown and told to the observers when showPercent
    // The bar is full: show the end cap, show and tell 100 (again), stop the ticks, fade out.
    bool finished = false;
};

constexpr int kProgressStartX = 31;
constexpr int kProgressEndX = 510;
constexpr int kProgressWaitTick = 284;  // 94 %

ProgressTick AdvanceProgress(ProgressSimulation& state, bool installDone);
