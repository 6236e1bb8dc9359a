// Turns SDL mouse, touch-screen and key events into the director's queued input. One touch at
// a time, from either the left mouse button or a finger; SDL's copies of one kind of event
// as the other are dropped, so a gesture is never delivered twice.
#pragma once

#include <SDL.h>

#include <functional>
#include <optional>

#include "engine/core/Geometry.h"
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

    // Handles the input events among `event` (others are ignored). Window coordinates are
    // converted to design coordinates through the director's frame size.
    void handle(const SDL_Event& event);

    // Queues the latest finger or mouse movement. Movements are gathered to one per frame,
    // the rate at which a phone reports them; a press and a release are queued at once, in
    // order, so both arrive even inside one frame.
    void flushMoves();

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

    void begin(Source source, SDL_TouchID touch, SDL_FingerID finger, Vec2 point);
    void move(Vec2 point);
    void end(TouchPhase phase, Vec2 point);
    void queue(TouchPhase phase, Vec2 point);
    void queueBack(KeyCode key);
    static Vec2 windowToDesign(float x, float y);
    static Vec2 fingerToDesign(float nx, float ny);
    bool isActiveFinger(const SDL_TouchFingerEvent& f) const;

    std::optional<Active> active_;
    std::optional<Vec2> pendingMove_;
    Overlay overlay_;
    InputRecorder* recorder_ = nullptr;
};

}  // namespace engine::desktop
