/*
 * Turns a bare file name into a writable path for the backend, and reports failure where there are
 * no pixels.
 */
#include "engine/platform/ScreenCapture.h"

#include "engine/assets/FileUtils.h"
#include "engine/core/MainThread.h"
#include "engine/core/Trace.h"

namespace engine {

void ScreenCapture::capture(const std::string& file, Callback done) {
    trace::emit("capture", {{"file", file}});
    captureTo(FileUtils::instance().writablePath() + file, std::move(done));
}

void NullScreenCapture::captureTo(const std::string& path, Callback done) {
    // Posted rather than called, so done never runs inside capture itself.
    postToMainThread([path, done = std::move(done)] {
        if (done) done(false, path);
    });
}

}  // namespace engine
