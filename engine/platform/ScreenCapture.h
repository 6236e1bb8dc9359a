// The screen-capture port: writes the next drawn frame to a PNG and reports on the main thread.
#pragma once

#include <functional>
#include <string>

namespace engine {

class ScreenCapture {
  public:
    using Callback = std::function<void(bool succeeded, const std::string& path)>;
    virtual ~ScreenCapture() = default;

    // `file` is a bare file name placed in the writable folder. Traces a "capture" event.
    void capture(const std::string& file, Callback done);

    // Writes the stage as it stands now to `path` at once, where the backend can draw on
    // demand (headless off-screen drawing). False when it cannot; the window serves captures
    // after its next frame instead.
    virtual bool writeCurrentFrame(const std::string& path) { return false; }
    // After each frame the backend shows: a capture asked for since can be served from it.
    virtual void frameShown() {}

  protected:
    virtual void captureTo(const std::string& path, Callback done) = 0;
};

// Headless: no pixels exist, so nothing is written; the callback still arrives (next frame).
class NullScreenCapture final : public ScreenCapture {
  protected:
    void captureTo(const std::string& path, Callback done) override;
};

}  // namespace engine
