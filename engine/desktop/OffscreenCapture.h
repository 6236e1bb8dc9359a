// Screen capture without a display: the stage is drawn on request, with the window's own
// canvas and stage view, onto a software surface the size of the design area, and written as a
// PNG. Headless runs install it so a capture is the picture a player would see.
#pragma once

#include <memory>
#include <string>

#include "engine/platform/ScreenCapture.h"

namespace engine::desktop {

class OffscreenCapture final : public ScreenCapture {
  public:
    // `fontPath`: the labels' font, as for the window.
    explicit OffscreenCapture(std::string fontPath);
    ~OffscreenCapture() override;

    // Draws the stage as it stands now and writes it to `path`; false (logged) on failure.
    bool writeCurrentFrame(const std::string& path) override;

  protected:
    // Drawn at once; the callback runs at the start of the next frame, as in the window.
    void captureTo(const std::string& path, Callback done) override;

  private:
    struct Surface;
    std::string fontPath_;
    std::unique_ptr<Surface> surface_;
};

}  // namespace engine::desktop
