// Every room's things for the basket, played as the room offers them: each one let go away
// from the basket flies back to where it lay when its stage began, and stays there, in its
// own parent and z-order, while the next ones go in.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "base/NodeUtil.h"
#include "levels/GamePlaySceneCleaning2.h"
#include "levels/RoomFixture.h"

using namespace engine;

namespace {

struct BasketStage {
    const char* name;
    int room;
    int family;
    // The stage begins after the table is clean (the room's own story), not with the intro.
    bool afterTheTable;
};

void PrintTo(const BasketStage& c, std::ostream* os) {
    *os << c.name;
}

// Where a thing was when its stage began, as the player saw it.
struct Place {
    Node* parent;
    int z;
    Vec2 at;
};

class BasketReturns : public test::RoomTest, public ::testing::WithParamInterface<BasketStage> {
  protected:
    // Runs the room's own steps up to the stage: the intro, or a clean table.
    void beginStage() {
        const BasketStage& c = GetParam();
        if (!c.afterTheTable) return;
        level_->setToolPickable(CleaningLevel::Towel, true);
        down(centre(level_->toolNode(CleaningLevel::Towel)));
        const Vec2 dirt = centre(level_->node("dustTable"));
        for (int i = 0; i <= 250; ++i) move(dirt + Vec2{i % 2 == 0 ? 3.f : -3.f, 0.f});
        up(dirt);
    }

    // A point where the thing, brought there, lies clear of its target and of the top band.
    static Vec2 awayFrom(Node* thing, Node* target) {
        const Rect box = thing->getWorldBoundingBox();
        const Vec2 at = thing->getParent()->convertToWorldSpace(thing->getPosition());
        const Vec2 offset = box.origin - at;
        const Rect keepOff = target->getWorldBoundingBox();
        const Rect wide{keepOff.minX() - 20, keepOff.minY() - 20, keepOff.size.width + 40,
                        keepOff.size.height + 40};
        for (Vec2 p : {Vec2{480, 320}, Vec2{200, 420}, Vec2{760, 420}, Vec2{480, 460},
                       Vec2{160, 160}, Vec2{800, 160}, Vec2{480, 120}}) {
            const Rect moved{p.x + offset.x, p.y + offset.y, box.size.width, box.size.height};
            if (!moved.intersectsRect(wide) && moved.maxY() < kTopBand - 20) return p;
        }
        ADD_FAILURE() << "no place clear of " << target->getName();
        return {480, 320};
    }
};

TEST_P(BasketReturns, AThingLetGoAwayFromTheBasketRestsWhereItsStageFoundIt) {
    const BasketStage& c = GetParam();
    ASSERT_NE(open(c.room, !c.afterTheTable), nullptr);
    beginStage();
    const int offered =
        framesUntil([&] { return level_->isItemPickable(c.family, 0); }, c.afterTheTable ? 8 : 20);
    ASSERT_GE(offered, 0) << "the stage never offered its first thing";

    const int count = static_cast<int>(level_->definition().families[c.family].items.size());
    std::vector<Place> found;
    for (int i = 0; i < count; ++i) {
        Node* n = level_->itemNode(c.family, i);
        ASSERT_NE(n, nullptr);
        found.push_back({n->getParent(), n->getLocalZOrder(), n->getPosition()});
    }
    Node* basket = level_->node("basket");
    ASSERT_NE(basket, nullptr);

    for (int i = 0; i < count; ++i) {
        SCOPED_TRACE("thing " + std::to_string(i + 1));
        Node* thing = level_->itemNode(c.family, i);
        down(centre(thing));
        const Vec2 away = awayFrom(thing, basket);
        move(away);
        ASSERT_EQ(thing->getParent()->convertToWorldSpace(thing->getPosition()), away)
            << "not in the hand";
        up(away);
        // Halfway through its 0.2 s flight it is halfway home, seen flying straight there.
        frames(framesFor(0.1));
        const Vec2 halfway = (away + thing->getParent()->convertToWorldSpace(found[i].at)) * 0.5f;
        const Vec2 now = thing->getParent()->convertToWorldSpace(thing->getPosition());
        EXPECT_NEAR(now.x, halfway.x, 0.5f) << "flying elsewhere";
        EXPECT_NEAR(now.y, halfway.y, 0.5f) << "flying elsewhere";
        wait(1.0);  // the rest of the flight, the wait after it and a while of its attention loop
        EXPECT_NEAR(thing->getPosition().x, found[i].at.x, 0.5f);
        EXPECT_NEAR(thing->getPosition().y, found[i].at.y, 0.5f);
        EXPECT_EQ(thing->getParent(), found[i].parent);
        EXPECT_EQ(thing->getLocalZOrder(), found[i].z);
        EXPECT_TRUE(level_->isItemPickable(c.family, i)) << "no longer on offer";

        // Then into the basket, and on to the next.
        down(centre(thing));
        move(centre(basket));
        ASSERT_FALSE(level_->isItemPickable(c.family, i)) << "it did not go in";
        up(centre(basket));
        if (i + 1 < count) {
            ASSERT_GE(framesUntil([&] { return level_->isItemPickable(c.family, i + 1); }, 3), 0);
        }
    }
}

INSTANTIATE_TEST_SUITE_P(
    EveryRoom, BasketReturns,
    ::testing::Values(BasketStage{"room1", 1, CleaningLevel::BasketItems, false},
                      BasketStage{"room2", 2, CleaningLevel::BasketItems, false},
                      BasketStage{"room2Bottles", 2, GamePlaySceneCleaning2::Bottles, true},
                      BasketStage{"room3", 3, CleaningLevel::BasketItems, false},
                      BasketStage{"room4", 4, CleaningLevel::BasketItems, false}),
    [](const ::testing::TestParamInfo<BasketStage>& info) { return std::string(info.param.name); });

}  // namespace
