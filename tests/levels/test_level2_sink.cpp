// Level 2's tools: every rub tool the top band takes flies home with its particle stopped and
// its own attention loop; at the sink the soap bottle and the plate sponge are taken firmly
// and come home quickly, the bottle pours upside down and stands up again before it flies home.
#include <gtest/gtest.h>

#include <string>

#include "base/NodeUtil.h"
#include "engine/layout/Timeline.h"
#include "levels/LevelFixture.h"

using namespace engine;
using test::Level2Test;
using L = GamePlaySceneCleaning2;

namespace {

class TopBandInTheKitchen : public Level2Test, public ::testing::WithParamInterface<int> {};

TEST_P(TopBandInTheKitchen, SendsARubToolHomeWithItsParticleStoppedAndItsOwnLoopPlaying) {
    const int index = GetParam();
    const ToolSpec& def = level_->definition().tools[static_cast<std::size_t>(index)];
    SCOPED_TRACE(def.node);
    holdOverTarget(index);
    Node* tool = level_->toolNode(index);
    move({480, 600});  // up in the band: still in the hand for this move
    move({480, 610});  // taken
    EXPECT_FALSE(LevelProbe{*level_}.isToolHeld(index));
    up({480, 610});
    wait(1.0);
    EXPECT_EQ(tool->getParent()->convertToWorldSpace(tool->getPosition()), def.home);
    EXPECT_FALSE(game::particles(level_->node(def.particle))->isActive());
    const TimelineAnimation* loop = level_->mainTimeline()->findAnimation(def.attention);
    ASSERT_NE(loop, nullptr);
    EXPECT_TRUE(level_->mainTimeline()->isPlaying());
    EXPECT_GE(level_->mainTimeline()->getCurrentFrame(), loop->from);
    EXPECT_LE(level_->mainTimeline()->getCurrentFrame(), loop->to);
    EXPECT_TRUE(level_->isToolPickable(index));
}

// The nodes of the level's tool rows, in their order, for the cases' names.
const char* const kToolNodes[] = {"brushDust", "wiper",      "brushSpider", "towel",
                                  "sponge_0",  "brushPaint", "cleaner",     "sponge2"};

INSTANTIATE_TEST_SUITE_P(RubTools, TopBandInTheKitchen,
                         ::testing::Values(L::BrushDust, L::Wiper, L::BrushSpider, L::Towel,
                                           L::FridgeSponge, L::PaintBrush, L::SoapBottle,
                                           L::PlateSponge),
                         [](const ::testing::TestParamInfo<int>& info) {
                             return std::string(kToolNodes[info.param]);
                         });

struct Homecoming {
    const char* name;
    int tool;
    double loopAfter;  // seconds from the release to the attention loop
};

void PrintTo(const Homecoming& c, std::ostream* os) {
    *os << c.name;
}

class ReturnsInTheKitchen : public Level2Test, public ::testing::WithParamInterface<Homecoming> {};

TEST_P(ReturnsInTheKitchen, TheAttentionLoopFollowsTheFlightHomeAfterItsWait) {
    const Homecoming& c = GetParam();
    holdOverTarget(c.tool);
    Node* tool = level_->toolNode(c.tool);
    const auto& def = level_->definition().tools[static_cast<std::size_t>(c.tool)];
    up(centre(tool));
    EXPECT_NEAR(tool->getRotation(), def.rubTurn ? def.restTurn : 0.f, 1e-6);  // already upright
    const double released = Director::instance().getTime();
    while (!level_->mainTimeline()->isPlaying() && Director::instance().getTime() - released < 2.0)
        frames(1);
    EXPECT_NEAR(Director::instance().getTime() - released, c.loopAfter, 1e-6);
    EXPECT_EQ(tool->getParent()->convertToWorldSpace(tool->getPosition()), def.home);
    EXPECT_TRUE(level_->isToolPickable(c.tool));
}

INSTANTIATE_TEST_SUITE_P(Tools, ReturnsInTheKitchen,
                         ::testing::Values(Homecoming{"soapBottle", L::SoapBottle, 0.2},
                                           Homecoming{"plateSponge", L::PlateSponge, 0.2},
                                           Homecoming{"fridgeSponge", L::FridgeSponge, 0.4}),
                         [](const ::testing::TestParamInfo<Homecoming>& info) {
                             return std::string(info.param.name);
                         });

class SoapBottle : public Level2Test {};

TEST_F(SoapBottle, TurnsOverAtTheFirstMoveOverThePlateAndStaysTurnedOffIt) {
    level_->setToolPickable(L::SoapBottle, true);
    Node* bottle = level_->toolNode(L::SoapBottle);
    down(centre(bottle));
    EXPECT_NEAR(level_->handPointer()->getRotation(), 0.1f, 1e-6);
    move({300, 300});  // not over the plate yet
    EXPECT_EQ(bottle->getRotation(), 0.f);
    move(centre(level_->node("plate")));
    EXPECT_EQ(bottle->getRotation(), 180.f);
    move({300, 300});  // off it again: still pouring
    EXPECT_EQ(bottle->getRotation(), 180.f);
    EXPECT_EQ(level_->node("plate/soap")->getOpacity(), 1);
}

// A pick that claims the touch ends its tests: a second thing under the finger is not taken.
TEST_F(SoapBottle, APickThatClaimsTheTouchLeavesTheRestUntested) {
    const LevelSpec kitchen = level_->definition();  // the level is let go with its scene
    for (const bool claims : {true, false}) {
        SCOPED_TRACE(claims ? "claims" : "does not claim");
        LevelSpec tables = kitchen;
        ToolSpec twin = tables.tools[L::SoapBottle];
        twin.claimsTouch = claims;
        tables.tools[L::SoapBottle].claimsTouch = claims;
        const int second = static_cast<int>(tables.tools.size());
        tables.tools.push_back(twin);
        tables.beganOrder = {tool(L::SoapBottle), tool(second)};
        CleaningLevel* level = startVariant(tables);
        ASSERT_NE(level, nullptr);
        level->setToolPickable(L::SoapBottle, true);
        level->setToolPickable(second, true);
        level->mainTimeline()->gotoFrameAndPause(4410);  // the sink, as both picks leave it
        down(centre(level->toolNode(second)));
        EXPECT_TRUE(LevelProbe{*level}.isToolHeld(L::SoapBottle));
        EXPECT_EQ(LevelProbe{*level}.isToolHeld(second), !claims);
        up(centre(level->toolNode(second)));
    }
}

}  // namespace
