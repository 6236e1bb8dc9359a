// The turns on which the window shows its frames: a grid of the frame interval on the steady
// clock, so the time between frames shown does not carry the time each took to draw.
#pragma once

#include <chrono>

namespace engine::desktop {

using PaceClock = std::chrono::steady_clock;

struct Turn {
    PaceClock::time_point due;  // when the next frame is to be shown
    int steps = 1;              // the game's steps to take before it
};

// The turn after the one `due` was, seen at `now`: one step on. When turns went by while a
// frame ran late, their steps are taken too (the game's clock keeps up with the wall's) and
// the frame is due at once, on the grid; of a stall of more than `maxSteps` turns only that
// many are stepped, and the grid starts again from now.
inline Turn nextTurn(PaceClock::time_point due, PaceClock::duration step, PaceClock::time_point now,
                     int maxSteps) {
    Turn next{due + step, 1};
    if (now <= next.due || step <= PaceClock::duration::zero()) return next;
    const auto missed = (now - next.due) / step;
    if (missed + 1 > maxSteps) return {now, maxSteps};
    next.due += missed * step;
    next.steps = static_cast<int>(missed) + 1;
    return next;
}

}  // namespace engine::desktop
