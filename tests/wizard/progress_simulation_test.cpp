// The progress window's tick rules.
#include <gtest/gtest.h>

#include <set>
#include <vector>

#include "wizard/progress_simulation.h"

namespace {

// What one run to the full bar produced. ticks is the tick on which it finished, or 10000 if it
// never did; firstTickAt94 stays 0 if 94 was never shown.
struct SimulatedRun {
    std::vector<int> shown;  // every percentage shown, tick by tick
    int ticks = 0;
    int endD = 0;
    int firstTickAt94 = 0;
};

// Ticks until the bar is full; the job is done from tick doneAt on.
SimulatedRun Simulate(int doneAt) {
    ProgressSimulation state;
    SimulatedRun run;
    // Ticks count from 1, so doneAt 0 and 1 both mean a job done from the first tick. The limit
    // keeps a bar that never finishes from hanging the test.
    for (run.ticks = 1; run.ticks < 10000; ++run.ticks) {
        const ProgressTick tick = AdvanceProgress(state, run.ticks >= doneAt);
        if (tick.showPercent) run.shown.push_back(tick.percent);
        // The same percentage can be shown on several ticks; the zero check keeps the first.
        if (tick.showPercent && tick.percent == 94 && run.firstTickAt94 == 0) run.firstTickAt94 = run.ticks;
        EXPECT_GE(state.headX, kProgressStartX);
        if (tick.finished) {
            run.endD = tick.d;
            break;
        }
    }
    return run;
}

TEST(ProgressSimulation, AJobThatIsDoneAtOnceStillCountsUpOverNineSeconds) {
    const SimulatedRun run = Simulate(0);
    EXPECT_EQ(282, run.firstTickAt94);
    EXPECT_GE(run.ticks, 300);
    // Every value from 0 to 100 in order, none above 100.
    std::vector<int> distinct;
    // Only neighbouring repeats are merged. A percentage that came back after a different one
    // would be listed twice and fail the count of 101.
    for (int value : run.shown)
        if (distinct.empty() || distinct.back() != value) distinct.push_back(value);
    ASSERT_EQ(101u, distinct.size());
    for (int i = 0; i <= 100; ++i) EXPECT_EQ(i, distinct[size_t(i)]);
    EXPECT_TRUE(run.endD == 300 || run.endD == 304 || run.endD == 308) << run.endD;
}

TEST(ProgressSimulation, WaitsAt94UntilTheJobIsDone) {
    ProgressSimulation state;
    std::vector<int> shown;
    for (int tick = 1; tick <= 2000; ++tick) {
        const ProgressTick t = AdvanceProgress(state, false);
        EXPECT_FALSE(t.finished);
        EXPECT_LE(t.d, kProgressWaitTick);
        if (t.showPercent) shown.push_back(t.percent);
    }
    EXPECT_EQ(94, shown.back());
    EXPECT_EQ(283u, shown.size());  // nothing is shown while waiting
    // During the wait the head frame turns on every tick.
    const int frame = state.headFrame;
    // One more waiting tick must advance the frame by one, with 2 wrapping round to 0.
    AdvanceProgress(state, false);
    EXPECT_EQ((frame + 1) % 3, state.headFrame);
}

TEST(ProgressSimulation, TheBarEndsAtD300Or304Or308DependingOnTheWait) {
    std::set<int> ends;
    // The final d depends on the tick at which the job is done, so 312 consecutive ticks are
    // tried. The set must hold exactly the three end values, each reached at least once.
    for (int doneAt = 0; doneAt < 300 + 12; ++doneAt) {
        const SimulatedRun run = Simulate(doneAt);
        ends.insert(run.endD);
        EXPECT_EQ(100, run.shown.back());
    }
    EXPECT_EQ((std::set<int>{300, 304, 308}), ends);
}

TEST(ProgressSimulation, HeadMovesEveryTwelveTicksBy19Pixels) {
    ProgressSimulation state;
    std::vector<int> moveTicks, positions;
    int lastX = state.headX;
    for (int tick = 1; tick <= 240; ++tick) {
        AdvanceProgress(state, true);
        // The head stands still on most ticks, so a move is recognised by comparing with the last
        // position seen.
        if (state.headX != lastX) {
            moveTicks.push_back(tick);
            positions.push_back(state.headX);
            lastX = state.headX;
        }
    }
    // Stops here if there are too few moves, since positions[5] is read below.
    ASSERT_GE(moveTicks.size(), 10u);
    for (size_t i = 1; i < moveTicks.size(); ++i) {
        EXPECT_EQ(12, moveTicks[i] - moveTicks[i - 1]);
        const int step = positions[i] - positions[i - 1];
        // Moves of 19.2 pixels land on whole pixels, so the steps vary: four of 19 and one of 20
        // make 96 over five moves.
        EXPECT_TRUE(step == 19 || step == 20) << step;
    }
    // Five moves cover exactly 96 pixels (5 x 19.2).
    EXPECT_EQ(96, positions[5] - positions[0]);
}

}  // namespace
