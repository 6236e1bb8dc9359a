// Level 1's decoration screen as the player sees it, played to it by the autoplay bot: each
// spot is clear of the button column and the bottom band, nothing from the stages before lies
// over a spot, a placed picture covers its spot's label, and the back key's dialog dims it all.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "app/AppDelegate.h"
#include "app/Autoplay.h"
#include "engine/director/Director.h"
#include "engine/headless/HeadlessBackend.h"
#include "engine/scene/Render.h"
#include "engine/scene/Scene.h"
#include "engine/scene/Sprite.h"
#include "levels/CleaningLevel.h"
#include "support/GameFixture.h"
#include "support/LevelProbe.h"

using namespace engine;

namespace {

constexpr float kBottomBand = 64.f;  // a banner's place
constexpr float kButtonHalf = 24.f;  // the button column's buttons are 48 wide

CleaningLevel* runningLevel() {
    Scene* scene = Director::instance().getRunningScene();
    if (!scene) return nullptr;
    for (const auto& c : scene->getChildren())
        if (auto* l = dynamic_cast<CleaningLevel*>(c.get())) return l;
    return nullptr;
}

// Sprites drawn after `spot` that lie over it, other than `own` (its placed picture); one
// shrunk to nothing draws nothing.
std::vector<std::string> drawnOver(const Node* spot, const Node* own) {
    std::vector<DrawItem> items;
    collectDrawList(*Director::instance().getRunningScene(), items);
    const Rect box = spot->getWorldBoundingBox();
    const Rect inner{box.minX() + 1, box.minY() + 1, box.size.width - 2, box.size.height - 2};
    std::vector<std::string> over;
    bool after = false;
    for (const DrawItem& item : items) {
        if (item.node == spot) {
            after = true;
            continue;
        }
        const auto* s = dynamic_cast<const Sprite*>(item.node);
        // black.png is the see-through cover every level lays over itself.
        if (!after || !s || item.node == own || item.opacity <= 0.f ||
            s->getImageName() == "black.png")
            continue;
        const Rect r = s->getWorldBoundingBox();
        if (r.size.width > 0.f && r.size.height > 0.f && r.intersectsRect(inner))
            over.push_back(s->getName() + " (" + s->getImageName() + ")");
    }
    return over;
}

class DecorationScreen : public test::GameTest {};

TEST_F(DecorationScreen, SpotsAreClearAndAPlacedPictureCoversItsLabel) {
    AppDelegate app;
    app.applicationDidFinishLaunching();
    Autoplay bot([](const std::string&) {});
    bool sawEmptyScreen = false;
    bot.stopWhen([&] {
        CleaningLevel* level = runningLevel();
        if (!level) return false;
        const auto kind = level->currentOffer().kind;
        if (kind == CleaningLevel::Offer::Kind::Decoration && !sawEmptyScreen) {
            sawEmptyScreen = true;
            const auto& d = level->definition();
            for (int k = 0; k < d.decoration.categoryCount; ++k) {
                SCOPED_TRACE("spot " + std::to_string(k + 1) + " before any placement");
                Node* spot = LevelProbe{*level}.dropTarget(k);
                EXPECT_TRUE(drawnOver(spot, nullptr).empty())
                    << "over it: " << ::testing::PrintToString(drawnOver(spot, nullptr));
                const Rect box = spot->getWorldBoundingBox();
                EXPECT_GE(box.minY(), kBottomBand);
                EXPECT_LE(box.maxY(), 640.f);
                const float column = d.buttonColumnX;
                EXPECT_TRUE(box.minX() >= column + kButtonHalf ||
                            box.maxX() <= column - kButtonHalf)
                    << "x " << box.minX() << ".." << box.maxX() << " meets the button column at "
                    << column;
            }
        }
        return kind == CleaningLevel::Offer::Kind::Tick;
    });
    ASSERT_TRUE(bot.run()) << bot.failure();
    ASSERT_TRUE(sawEmptyScreen);

    CleaningLevel* level = runningLevel();
    ASSERT_NE(level, nullptr);
    const auto& d = level->definition().decoration;
    for (int k = 0; k < d.categoryCount; ++k) {
        SCOPED_TRACE("spot " + std::to_string(k + 1) + " decorated");
        ASSERT_TRUE(level->decorationPlaced(k));
        Node* spot = LevelProbe{*level}.dropTarget(k);
        Node* placed = level->node(d.decorationNodes[k]);
        ASSERT_TRUE(spot && placed && placed->isVisible());
        const Rect label = spot->getWorldBoundingBox();
        const Rect picture = placed->getWorldBoundingBox();
        EXPECT_LE(picture.minX(), label.minX() + 0.5f);
        EXPECT_LE(picture.minY(), label.minY() + 0.5f);
        EXPECT_GE(picture.maxX(), label.maxX() - 0.5f);
        EXPECT_GE(picture.maxY(), label.maxY() - 0.5f);
        const auto over = drawnOver(spot, placed);
        EXPECT_TRUE(over.empty()) << "over it: " << ::testing::PrintToString(over);
        // The placed picture itself is drawn after (over) the label.
        std::vector<DrawItem> items;
        collectDrawList(*Director::instance().getRunningScene(), items);
        int spotAt = -1, placedAt = -1;
        for (int i = 0; i < static_cast<int>(items.size()); ++i) {
            if (items[i].node == spot) spotAt = i;
            if (items[i].node == placed) placedAt = i;
        }
        EXPECT_GT(placedAt, spotAt);
    }

    // The back key's dialog dims the whole room: every picture of it is drawn under the dim.
    headless::keyReleased(KeyCode::Back);
    wait(1.0);
    std::vector<DrawItem> items;
    collectDrawList(*Director::instance().getRunningScene(), items);
    std::size_t dim = items.size();
    for (std::size_t i = 0; i < items.size(); ++i)
        if (auto* s = dynamic_cast<const Sprite*>(items[i].node);
            s && s->getImageName() == "ui/common/dim.png" && items[i].opacity > 0.f)
            dim = i;
    ASSERT_LT(dim, items.size()) << "no dimming layer drawn";
    for (std::size_t i = dim + 1; i < items.size(); ++i)
        for (const Node* n = items[i].node; n; n = n->getParent())
            EXPECT_NE(n, level->root()) << items[i].node->getName() << " is drawn over the dim";
}

}  // namespace
