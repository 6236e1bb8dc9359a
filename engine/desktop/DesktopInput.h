// Turns SDL mouse, touch-screen and key events into the director's queued input. One touch at
// a time, from either the left mouse button or a finger; SDL's copies of one kind of event
// as the other are dropped, so a gesture is never delivered twice. Window pixels become
// design coordinates through the viewport the window shows the design area in; a press in
// the border around it reaches nothing.
#pragma once

#include <SDL.h>

#include <cstdint>
#include <functional>
#include <optional>

#include "engine/core/Geometry.h"
#include "engine/desktop/Viewport.h"
#include "engine/events/Events.h"

namespace engine::desktop {

class InputRecorder;

class DesktopInput {
  public:
    // While `capturesTouches` says yes, a new touch goes to the overlay instead of the game:
    // its whole gesture is swallowed and `overlayTapped` runs when it ends.
    struct Overlay {
        std::function<bool()> capturesTouches;
        std::function<void()> overlayTapped;
    };

    void setOverlay(Overlay overlay) { overlay_ = std::move(overlay); }
    void setRecorder(InputRecorder* recorder) { recorder_ = recorder; }

    // Phones report a moving finger at most this often; a rub counts moves, so the mouse
    // and a desktop touch screen are held to the same rate.
    static constexpr double kMoveInterval = 1.0 / 60.0;

    // The design area fills the whole window instead of keeping its shape.
    void setStretch(bool stretch) { stretch_ = stretch; }

    // Handles the input events among `event` (others are ignored). Window coordinates are
    // converted to design coordinates through the director's frame size (the window's).
    // Movements are queued as they come, at most one per kMoveInterval of the events'
    // timestamps; the latest of those held back waits for the next due moment (see
    // flushMoves) or goes just before the release. A press and a release are queued at
    // once, in order, so both arrive even inside one frame.
    void handle(const SDL_Event& event);

    // Queues a held-back movement if it is due at `nowMs` (SDL's millisecond ticks); the
    // loop calls it before each frame.
    void flushMoves(std::uint32_t nowMs);

    // A touch in progress is cancelled where it last was (focus lost, window minimised).
    void cancelTouch();
    bool touchInProgress() const { return active_.has_value(); }

  private:
    enum class Source { Mouse, Finger };
    struct Active {
        Source source;
        SDL_TouchID touch = 0;
        SDL_FingerID finger = 0;
        bool toOverlay = false;
        Vec2 last;
    };

    void begin(Source source, SDL_TouchID touch, SDL_FingerID finger, Vec2 pixel);
    void move(Vec2 point, std::uint32_t ms);
    void end(TouchPhase phase, Vec2 point);
    void queue(TouchPhase phase, Vec2 point);
    void queueBack(KeyCode key);
    void queuePendingMove();
    Viewport view() const;
    static Vec2 fingerToWindow(float nx, float ny);
    bool isActiveFinger(const SDL_TouchFingerEvent& f) const;

    std::optional<Active> active_;
    std::optional<Vec2> pendingMove_;
    double nextMoveDue_ = 0.0;  // seconds of SDL's ticks
    bool stretch_ = false;
    Overlay overlay_;
    InputRecorder* recorder_ = nullptr;
};

}  // namespace engine::desktop
