#include "engine/desktop/InputRecorder.h"

#include <cerrno>
#include <cmath>
#include <cstring>

#include "engine/core/Log.h"

namespace engine::desktop {

InputRecorder::InputRecorder() = default;
InputRecorder::~InputRecorder() {
    close();
}

bool InputRecorder::open(const std::string& path, double startTime) {
    close();
    file_ = std::fopen(path.c_str(), "w");
    if (!file_) {
        log("RECORD: cannot write the input script %s: %s", path.c_str(), std::strerror(errno));
        return false;
    }
    path_ = path;
    replayTime_ = startTime;
    line("# brightkeep input recording; replay with: brightkeep --headless --script FILE");
    return true;
}

void InputRecorder::close() {
    if (file_) std::fclose(file_);
    file_ = nullptr;
}

void InputRecorder::line(std::string_view text) {
    if (!file_) return;
    std::fwrite(text.data(), 1, text.size(), file_);
    std::fputc('\n', file_);
    // Flushed at once: a session that ends abruptly still leaves a playable script.
    if (std::fflush(file_) != 0) {
        log("RECORD: writing %s failed: %s; recording stops", path_.c_str(), std::strerror(errno));
        close();
    }
}

void InputRecorder::waitUntil(double time, double interval) {
    if (!file_ || interval <= 0.0) return;
    // Both times sit on frame boundaries; rounding removes the clock's float noise. Events
    // delivered in one frame replay on consecutive frames, and the next gap absorbs it.
    const long frames = std::lround((time - replayTime_) / interval);
    if (frames <= 0) return;
    const double seconds = static_cast<double>(frames) * interval;
    // Cut to 3 decimals downwards: the runner rounds a wait up to whole frames, so this
    // replays exactly `frames` frames.
    const double written = std::floor(seconds * 1000.0 + 1e-6) / 1000.0;
    char text[48];
    std::snprintf(text, sizeof text, "wait %.3f", written);
    line(text);
    replayTime_ += seconds;
}

void InputRecorder::touch(TouchPhase phase, Vec2 p, double time, double interval) {
    if (!file_) return;
    waitUntil(time, interval);
    const char* command = phase == TouchPhase::Began   ? "down"
                          : phase == TouchPhase::Moved ? "move"
                          : phase == TouchPhase::Ended ? "up"
                                                       : "cancel";
    char text[96];
    std::snprintf(text, sizeof text, "%s %.2f %.2f", command, static_cast<double>(p.x),
                  static_cast<double>(p.y));
    line(text);
    replayTime_ += interval;
}

void InputRecorder::keyBack(double time, double interval) {
    if (!file_) return;
    waitUntil(time, interval);
    line("key back");
    replayTime_ += interval;
}

// Leaving and returning take no frame of their own in a replay.
void InputRecorder::background(double time, double interval) {
    if (!file_) return;
    waitUntil(time, interval);
    line("background");
}

void InputRecorder::foreground(double time, double interval) {
    if (!file_) return;
    waitUntil(time, interval);
    line("foreground");
}

}  // namespace engine::desktop
