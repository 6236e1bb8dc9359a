// Writes the input a session delivers as a script the headless runner replays: one line per
// touch, key or background change, with "wait" lines for the game time in between.
#pragma once

#include <cstdio>
#include <memory>
#include <string>
#include <string_view>

#include "engine/core/Geometry.h"
#include "engine/events/Events.h"

namespace engine::desktop {

class InputRecorder {
  public:
    InputRecorder();
    ~InputRecorder();
    InputRecorder(const InputRecorder&) = delete;
    InputRecorder& operator=(const InputRecorder&) = delete;

    // Starts a new script at `path` (replaced). `startTime` is the game time the replay starts
    // from. False, with one log line, when the file cannot be written.
    bool open(const std::string& path, double startTime);
    bool isOpen() const { return file_ != nullptr; }
    void close();

    // Every call gives the game time at which the director delivers the event and the frame
    // interval. The replay steps one frame after each touch or key, so the wait before the
    // next event is what remains of the gap after that frame.
    void touch(TouchPhase phase, Vec2 designPoint, double time, double interval);
    void keyBack(double time, double interval);
    void background(double time, double interval);
    void foreground(double time, double interval);

  private:
    void waitUntil(double time, double interval);
    void line(std::string_view text);

    std::FILE* file_ = nullptr;
    std::string path_;
    double replayTime_ = 0.0;  // game time the replay has reached after the lines so far
};

}  // namespace engine::desktop
