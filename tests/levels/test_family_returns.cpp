// Every family of every room, its stage begun by the room's own story (the intro, or the step
// before it played as a player plays it): each item let go away from its target flies
// straight back to where it lay when the stage began, and rests there, in its own parent and
// z-order, while the next ones go in.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "levels/GamePlaySceneCleaning.h"
#include "levels/GamePlaySceneCleaning2.h"
#include "levels/GamePlaySceneCleaning3.h"
#include "levels/GamePlaySceneCleaning4.h"
#include "levels/RoomFixture.h"

using namespace engine;

namespace {

// How a family's stage begins: with the intro, or after the step before it.
struct Begins {
    enum class Kind { Intro, Rub, Press, Family } kind = Kind::Intro;
    int index = 0;               // the tool rubbed, the press pressed, the family finished
    int time = 1;                // the press's time
    const char* node = nullptr;  // the dirt rubbed, the node pressed
    const char* loop = nullptr;  // the press's attention loop, the family's prefix + number
};
Begins withTheIntro() {
    return {};
}
Begins afterRubbing(int tool, const char* dirt) {
    return {Begins::Kind::Rub, tool, 1, dirt, nullptr};
}
Begins afterPressing(int press, int time, const char* node, const char* loop) {
    return {Begins::Kind::Press, press, time, node, loop};
}
Begins afterFamily(int family, const char* attention) {
    return {Begins::Kind::Family, family, 1, nullptr, attention};
}

struct FamilyStage {
    const char* name;
    int room;
    int family;
    Begins begins;
};

void PrintTo(const FamilyStage& c, std::ostream* os) {
    *os << c.name;
}

// Where a thing was when its stage began, as the player saw it.
struct Place {
    Node* parent;
    int z;
    Vec2 at;
};

class FamilyReturns : public test::RoomTest, public ::testing::WithParamInterface<FamilyStage> {
  protected:
    // Plays the room's step before the stage, as a player would (the intro plays itself).
    void beginStage() {
        const Begins& b = GetParam().begins;
        switch (b.kind) {
            case Begins::Kind::Intro:
                return;
            case Begins::Kind::Rub: {
                level_->setToolPickable(b.index, true);
                down(centre(level_->toolNode(b.index)));
                const Vec2 dirt = centre(level_->node(b.node));
                for (int i = 0; i <= 250; ++i) move(dirt + Vec2{i % 2 == 0 ? 3.f : -3.f, 0.f});
                up(dirt);
                return;
            }
            case Begins::Kind::Press:
                level_->mainTimeline()->play(b.loop, true);
                level_->arm(b.index, b.time);
                frames(1);
                tap(centre(level_->node(b.node)));
                ASSERT_FALSE(level_->isArmed(b.index, b.time)) << b.node << " was not pressed";
                return;
            case Begins::Kind::Family: {
                level_->mainTimeline()->play(std::string(b.loop) + "1", true);
                level_->storeStartPositions(b.index);
                level_->setItemPickable(b.index, 0, true);
                const int count = itemCount(b.index);
                for (int i = 0; i < count; ++i) {
                    ASSERT_GE(framesUntil([&] { return level_->isItemPickable(b.index, i); }, 8),
                              0);
                    down(centre(level_->itemNode(b.index, i)));
                    const Vec2 to = centre(targetOf(b.index, i));
                    move(to);
                    up(to);
                }
                return;
            }
        }
    }

    int itemCount(int family) const {
        return static_cast<int>(level_->definition().families[family].items.size());
    }
    Node* targetOf(int family, int item) const {
        const auto& targets = level_->definition().families[family].targets;
        return level_->node(targets[std::min<std::size_t>(item, targets.size() - 1)]);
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

TEST_P(FamilyReturns, AnItemLetGoAwayFromItsTargetRestsWhereItsStageFoundIt) {
    const FamilyStage& c = GetParam();
    ASSERT_NE(open(c.room, c.begins.kind == Begins::Kind::Intro), nullptr);
    beginStage();
    if (HasFatalFailure()) return;
    ASSERT_GE(framesUntil([&] { return level_->isItemPickable(c.family, 0); }, 20), 0)
        << "the stage never offered its first item";

    const int count = itemCount(c.family);
    std::vector<Place> found;
    for (int i = 0; i < count; ++i) {
        Node* n = level_->itemNode(c.family, i);
        ASSERT_NE(n, nullptr);
        found.push_back({n->getParent(), n->getLocalZOrder(), n->getPosition()});
    }

    for (int i = 0; i < count; ++i) {
        SCOPED_TRACE("item " + std::to_string(i + 1));
        Node* target = targetOf(c.family, i);
        ASSERT_NE(target, nullptr);
        Node* thing = level_->itemNode(c.family, i);
        down(centre(thing));
        const Vec2 away = awayFrom(thing, target);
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

        // Then onto its target, and on to the next.
        down(centre(thing));
        const Vec2 onto = centre(target);
        move(onto);
        ASSERT_FALSE(level_->isItemPickable(c.family, i)) << "it did not land";
        up(onto);
        if (i + 1 < count) {
            ASSERT_GE(framesUntil([&] { return level_->isItemPickable(c.family, i + 1); }, 8), 0);
        }
    }
}

using L1 = GamePlaySceneCleaning;
using L2 = GamePlaySceneCleaning2;
using L3 = GamePlaySceneCleaning3;
using L4 = GamePlaySceneCleaning4;
constexpr int kBasket = CleaningLevel::BasketItems;
constexpr int kTowel = CleaningLevel::Towel;

INSTANTIATE_TEST_SUITE_P(
    EveryFamily, FamilyReturns,
    ::testing::Values(
        FamilyStage{"room1Basket", 1, kBasket, withTheIntro()},
        FamilyStage{"room1DustPiles", 1, L1::DustPiles, afterRubbing(kTowel, "dustTable")},
        FamilyStage{"room1Chair", 1, L1::ChairPieces,
                    afterPressing(L1::MixerOnCrack, 1, "mixer", "mixerAni2")},
        FamilyStage{"room1Bulb", 1, L1::BulbPieces, afterFamily(L1::ChairPieces, "itemCAni")},
        FamilyStage{"room2Basket", 2, kBasket, withTheIntro()},
        FamilyStage{"room2Bottles", 2, L2::Bottles, afterRubbing(kTowel, "dustTable")},
        FamilyStage{"room2Nuts", 2, L2::Nuts, afterPressing(L2::Saw, 4, "saw", "sawAni4")},
        FamilyStage{"room2Hammer", 2, L2::Hammer, afterFamily(L2::Nuts, "nutAni")},
        FamilyStage{"room3Basket", 3, kBasket, withTheIntro()},
        FamilyStage{"room3Things", 3, L3::Things, afterRubbing(kTowel, "dustTable")},
        FamilyStage{"room3Mirror", 3, L3::MirrorPieces,
                    afterPressing(L3::Needle, 1, "needle", "needleAni")},
        FamilyStage{"room3Vase", 3, L3::VasePieces, afterFamily(L3::MirrorPieces, "itemCAni")},
        FamilyStage{"room4Basket", 4, kBasket, withTheIntro()},
        FamilyStage{"room4Seeds", 4, L4::Seeds,
                    afterPressing(L4::Digger, 3, "digger", "diggerAni3")},
        FamilyStage{"room4Watering", 4, L4::Watering, afterFamily(L4::Seeds, "seedAni")}),
    [](const ::testing::TestParamInfo<FamilyStage>& info) { return std::string(info.param.name); });

}  // namespace
