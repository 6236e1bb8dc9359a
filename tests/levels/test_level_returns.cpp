// What happens to a thing on its way home: the top band takes it out of the hand for good in
// that move, and picking it again mid-flight keeps it in the hand.
#include <gtest/gtest.h>

#include "base/NodeUtil.h"
#include "levels/LevelFixture.h"

using namespace engine;
using test::Level1Test;
using L = GamePlaySceneCleaning;

namespace {

class TopBand : public Level1Test {};

TEST_F(TopBand, ABrushTakenAwayOverItsDirtNeitherRubsNorSoundsNorSparkles) {
    holdOverTarget(L::BrushSpider);
    Node* spider = level_->node("spider");
    Node* brush = level_->toolNode(L::BrushSpider);
    const Vec2 high{spider->getPosition().x, 560.f};
    move(high);  // still under the finger up here, and over the spider: a counted move
    ASSERT_TRUE(game::overlaps(brush, spider));
    ASSERT_EQ(audio_->loops.count("sounds/level1/colour-rubing.mp3"), 1u);
    const float progress = level_->progressFill()->getScaleX();
    const int opacity = spider->getOpacity();

    move(high + Vec2{3.f, 0.f});  // the guard takes it: it must not rub on its way out
    EXPECT_FALSE(LevelProbe{*level_}.isToolHeld(L::BrushSpider));
    EXPECT_EQ(level_->progressFill()->getScaleX(), progress);
    EXPECT_EQ(spider->getOpacity(), opacity);
    EXPECT_TRUE(audio_->loops.empty());
    EXPECT_FALSE(game::particles(level_->node("spiderParticle"))->isActive());

    up(high);
    wait(1.0);
    EXPECT_TRUE(audio_->loops.empty());
    EXPECT_FALSE(game::particles(level_->node("spiderParticle"))->isActive());
    EXPECT_TRUE(level_->isToolPickable(L::BrushSpider));
}

// A thing let go and picked again while it still flies home.
struct Regrab {
    const char* name;
    bool family;
    int index;
    const char* pick;  // the node a touch picks it by
    int heldFrame;
};

void PrintTo(const Regrab& c, std::ostream* os) {
    *os << c.name;
}

class PickedOnTheWayHome : public Level1Test, public ::testing::WithParamInterface<Regrab> {
  protected:
    Node* offer() {
        const Regrab& c = GetParam();
        if (c.family) {
            level_->storeStartPositions(c.index);
            level_->setItemPickable(c.index, 0, true);
            return level_->itemNode(c.index, 0);
        }
        level_->setToolPickable(c.index, true);
        if (Node* through = level_->node(c.pick); through != level_->toolNode(c.index))
            through->setVisible(true);
        return level_->toolNode(c.index);
    }
};

TEST_P(PickedOnTheWayHome, StaysInTheHandWithItsHeldFrameAndNothingOfTheReturnIsReplayed) {
    const Regrab& c = GetParam();
    Node* thing = offer();
    Node* pick = level_->node(c.pick);
    const Vec2 grab = centre(pick);
    down(grab);
    move({700, 400});  // away from every case's target
    up({700, 400});
    frames(3);  // a tenth of a second into its 0.2 s flight

    down(centre(pick));
    const Vec2 there{300, 80};
    move(there);
    wait(1.0);  // longer than the flight and the wait after it
    EXPECT_EQ(thing->getParent()->convertToWorldSpace(thing->getPosition()), there);
    EXPECT_FALSE(level_->mainTimeline()->isPlaying()) << "the attention loop was replayed";
    EXPECT_EQ(level_->mainTimeline()->getCurrentFrame(), c.heldFrame);
    EXPECT_TRUE(thing->isVisible());
    if (pick != thing) {
        EXPECT_FALSE(pick->isVisible()) << "swapped back while held";
    }
    EXPECT_TRUE(platform().store->getBool("touchState", false));

    // It is still the one in the hand: let go, it flies home once, and is offered again.
    up(there);
    wait(1.0);
    EXPECT_NE(thing->getParent()->convertToWorldSpace(thing->getPosition()), there);
    EXPECT_TRUE(level_->mainTimeline()->isPlaying());
}

INSTANTIATE_TEST_SUITE_P(
    Things, PickedOnTheWayHome,
    ::testing::Values(Regrab{"towel", false, L::Towel, "towel", 1180},
                      Regrab{"mixerFromTheBowl", false, L::Mixer, "mixer1", 2370},
                      Regrab{"basketItem", true, L::BasketItems, "item1", 230}),
    [](const ::testing::TestParamInfo<Regrab>& info) { return std::string(info.param.name); });

}  // namespace
