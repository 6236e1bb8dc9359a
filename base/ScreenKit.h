// What the game's screens set up alike: their one swallowing touch listener, the idle
// accelerometer listener, the "black.png" cover, and the 2 s poll of a flag that an overlay
// writes when it closes.
#pragma once

#include <functional>
#include <memory>

#include "engine/events/Events.h"

namespace engine {
class Node;
class Timeline;
}  // namespace engine

namespace game {

struct TouchHandlers {
    std::function<bool(engine::Touch&)> began;
    std::function<void(engine::Touch&)> moved;
    std::function<void(engine::Touch&)> ended;  // also for cancelled touches
};

// Registers a swallowing single-touch listener with the layer's scene-graph priority.
std::shared_ptr<engine::TouchOneByOneListener> listenForTouches(engine::Node* layer,
                                                                TouchHandlers handlers);

// Switches the accelerometer listener on with a handler that does nothing.
void ignoreAccelerometer(engine::Node* layer);

// "black.png" with anchor (0, 1) at (0, 640), z-order 30.
void addBlackCover(engine::Node* layer);

// The girl's idle loop on `host` for as long as it stands: "ani1" a second in, "ani2" 3.333 s
// later, again 2.333 s after that. `girl` is read at each turn, so a timeline set later counts.
void runIdleLoop(engine::Node* host, const std::shared_ptr<engine::Timeline>& girl);

// Calls `then` as soon as `closed()` holds, checking now and then every 2 s on `host`.
void whenClosed(engine::Node* host, bool (*closed)(), std::function<void()> then);

}  // namespace game
