// The window's frame turns: an even grid whatever each frame took, missed turns stepped and
// not shown, a long stall not caught up.
#include <gtest/gtest.h>

#include "engine/desktop/FramePacer.h"

using namespace engine::desktop;
using std::chrono::milliseconds;

namespace {

struct Case {
    const char* what;
    int nowMs;  // when the frame before was shown, from its own turn
    int dueMs;  // the next turn, from the same
    int steps;
};

TEST(FramePacer, TurnsStayOnTheGrid) {
    // Turns every 30 ms, at most 8 steps a frame.
    const Case cases[] = {
        {"shown early", 5, 30, 1},
        {"shown on its turn", 0, 30, 1},
        {"the next turn reached exactly", 30, 30, 1},
        {"late by part of a turn: due at once, on the grid", 41, 30, 1},
        {"one turn missed: stepped, due on the grid", 65, 60, 2},
        {"seven turns missed", 245, 240, 8},
        {"a stall: only the most a frame steps, the grid from now", 271, 271, 8},
    };
    const PaceClock::time_point t0{milliseconds(1000)};
    for (const Case& c : cases) {
        const Turn t = nextTurn(t0, milliseconds(30), t0 + milliseconds(c.nowMs), 8);
        EXPECT_EQ(t.due, t0 + milliseconds(c.dueMs)) << c.what;
        EXPECT_EQ(t.steps, c.steps) << c.what;
    }
}

TEST(FramePacer, SlowFramesDoNotMoveTheGrid) {
    // Frames that each take most of a turn, one that takes two: the turns stay 30 ms apart,
    // the missed one stepped, none drifting by what the frames took.
    const PaceClock::time_point t0{};
    PaceClock::time_point due = t0;
    int steps = 0;
    const int took[] = {25, 29, 5, 75, 1, 28, 29};
    for (int ms : took) {
        const Turn t = nextTurn(due, milliseconds(30), due + milliseconds(ms), 8);
        steps += t.steps;
        due = t.due;
    }
    EXPECT_EQ(steps, 8);
    EXPECT_EQ(due, t0 + milliseconds(8 * 30));
}

}  // namespace
