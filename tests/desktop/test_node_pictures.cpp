// The pictures a screen that opens has decoded ahead: every kind of node that draws a picture
// gives it up, so none of them is decoded in the frame that first draws it.
#include <SDL.h>
#include <SDL_image.h>
#include <gtest/gtest.h>

#include <chrono>
#include <functional>
#include <memory>
#include <string>
#include <thread>

#include "SoftwareCanvasFixture.h"
#include "engine/desktop/SdlCanvas.h"
#include "engine/desktop/StageView.h"
#include "engine/desktop/Viewport.h"
#include "engine/scene/ParticleSystem.h"
#include "engine/scene/ProgressBar.h"
#include "engine/scene/Sprite.h"
#include "engine/scene/TextureCache.h"

using namespace engine;
namespace desk = engine::desktop;

namespace {

class NodePictures : public test::SoftwareCanvasTest {
  protected:
    NodePictures() : SoftwareCanvasTest(32, 32) {}
};

// Runs five cases against one canvas. The picture a node gives up through pictureOf is prepared
// and uploaded first, then drawn, and the canvas's two counters tell in which of the two steps it
// was decoded.
TEST_F(NodePictures, EveryNodeThatDrawsAPictureHasItDecodedAhead) {
    struct Case {
        const char* what;
        const char* file;  // the picture it draws; null: none
        std::function<std::shared_ptr<Node>()> make;
    };
    const Case cases[] = {
        {"a sprite", "sprite.png", [] { return Sprite::create("sprite.png"); }},
        {"a particle system", "spark.png",
         [] {
             ParticleSettings settings;
             settings.texture = "spark.png";
             return ParticleSystem::create(settings);
         }},
        {"a progress bar", "bar.png",
         [] { return ProgressBar::create(Sprite::create("bar.png")); }},
        {"a plain node", nullptr, [] { return Node::create(); }},
        {"a particle system drawn as squares", nullptr,
         [] { return ParticleSystem::create(ParticleSettings{}); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // The file has to exist before make() runs, because the node is created from its name.
        if (c.file) write(c.file, {200, 40, 40, 255});
        const auto node = c.make();
        const Texture* picture = desk::pictureOf(*node);
        if (!c.file) {
            EXPECT_EQ(picture, nullptr);
            continue;
        }
        // A fatal failure here leaves the whole test, so later cases do not run; it guards the
        // dereference of picture on the next line.
        ASSERT_NE(picture, nullptr);
        EXPECT_EQ(picture->path, assetPath(c.file));

        // The canvas is shared by the cases and its counters carry over, so the checks below
        // compare with the values read here rather than with fixed numbers.
        const std::size_t ahead = canvas_->picturesDecodedAhead();
        const std::size_t atDraw = canvas_->picturesDecodedAtDraw();
        prepareAndUpload(*picture);
        canvas_->beginFrame(desk::Viewport::fit({32.f, 32.f}, 32.f, 32.f, false));
        canvas_->drawImage(picture, picture->name, {}, {0.f, 0.f, 32.f, 32.f}, {0.f, 0.f, 1.f, 1.f},
                           {255, 255, 255}, 1.f);
        EXPECT_EQ(canvas_->picturesDecodedAhead(), ahead + 1);
        // The draw must find the picture ready: without the preparing step, this draw would be the
        // first chance to decode it.
        EXPECT_EQ(canvas_->picturesDecodedAtDraw(), atDraw);
    }
}

}  // namespace
