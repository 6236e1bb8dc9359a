#include "engine/desktop/StageView.h"

#include "engine/desktop/DesktopHostActivity.h"
#include "engine/desktop/SdlCanvas.h"
#include "engine/desktop/Viewport.h"
#include "engine/director/Director.h"
#include "engine/scene/Pictures.h"
#include "engine/scene/Scene.h"

namespace engine::desktop {
namespace {

// Up to this much of a frame goes to moving pictures decoded ahead to the GPU.
constexpr double kUploadBudgetMs = 6.0;

}  // namespace

void StageView::draw(SdlCanvas& canvas, const Viewport& viewport, const DesktopHostActivity* host) {
    Director& d = Director::instance();
    const Size design = viewport.design;
    canvas.beginFrame(viewport);
    if (prepareScenes_) {
        if (Scene* next = d.getRunningScene(); next && next != prepared_) {
            prepared_ = next;
            canvas.beginPreparing();
            forEachPicture(*next, [&](const Texture& texture) { canvas.prepare(texture); });
        }
        canvas.uploadPrepared(kUploadBudgetMs);
    }
    if (Scene* scene = fade_.sceneToShow()) {
        collectDrawList(*scene, items_);
        // Pictures drawn for the first time (a layer just added, a picture just changed) are
        // decoded side by side on the workers while the frame claims them in turn.
        if (prepareScenes_)
            for (const DrawItem& item : items_)
                if (const Texture* texture = pictureOf(*item.node)) canvas.prepare(*texture);
        drawList(items_, canvas);
    } else {
        items_.clear();
    }
    canvas.fillScreen({0, 0, 0}, d.transitionDarkness());
    if (!host) return;
    // A slim, see-through strip: the game's own things near the bottom stay visible and
    // reachable (taps go through it, as they go past a phone's banner view only outside it).
    if (host->bannerShown())
        canvas.drawLabelledBox({0.f, 0.f, design.width, design.height * 0.05f},
                               "advertisement banner", {60, 60, 70}, 0.45f);
    if (host->interstitialShown())
        canvas.drawLabelledBox({0.f, 0.f, design.width, design.height},
                               "advertisement - tap to close", {30, 30, 40}, 0.95f);
}

}  // namespace engine::desktop
