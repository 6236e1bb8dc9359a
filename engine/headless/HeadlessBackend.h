// The headless backend: no window, no audio device; a virtual clock stepped one fixed frame
// at a time. Tests and the scripted runner drive a run through it.
#pragma once

#include <functional>

#include "engine/core/Geometry.h"
#include "engine/events/Events.h"

namespace engine::headless {

// Runs n frames. While the app is in the background the clock moves but no frame runs.
void stepFrames(int n);
// Called after each frame these run (empty: nothing), so a measured run can show the frames a
// bot plays in a window.
void setAfterEachFrame(std::function<void()> afterFrame);
// Advances game time by `seconds`: as many frames as reach that time (at least the time).
void advance(double seconds);

// Queues one touch or key event in design coordinates and runs one frame to deliver it.
void touch(TouchPhase phase, Vec2 designPoint, int id = 0);
void keyReleased(KeyCode key);

// Background / foreground as the operating system would signal them.
void enterBackground();
void enterForeground();

}  // namespace engine::headless
