// Every family of every room waits after a drop for as long as its move into the target
// takes: the next item is offered, with its own attention loop, on the first frame that wait
// has passed and not one frame before; a pour's sound loops for exactly that wait.
#include <gtest/gtest.h>

#include <string>

#include "levels/GamePlaySceneCleaning.h"
#include "levels/GamePlaySceneCleaning2.h"
#include "levels/GamePlaySceneCleaning3.h"
#include "levels/GamePlaySceneCleaning4.h"
#include "levels/RoomFixture.h"

using namespace engine;

namespace {

struct DropWait {
    const char* name;
    int room;
    int family;
    double seconds;
    const char* attention;  // + item number: the item's attention loop
    const char* pourSound;  // looping while the family waits (none: nullptr)
};

void PrintTo(const DropWait& c, std::ostream* os) {
    *os << c.name;
}

using L1 = GamePlaySceneCleaning;
using L2 = GamePlaySceneCleaning2;
using L3 = GamePlaySceneCleaning3;
using L4 = GamePlaySceneCleaning4;
constexpr int kBasket = CleaningLevel::BasketItems;

class FamilyWaits : public test::RoomTest, public ::testing::WithParamInterface<DropWait> {};

TEST_P(FamilyWaits, TheNextItemIsOfferedOnTheFrameItsWaitEnds) {
    const DropWait& c = GetParam();
    ASSERT_NE(open(c.room, false), nullptr);
    // Offered as its stage offers it: the first item's loop brings it into view.
    const std::string first = std::string(c.attention) + "1";
    const std::string second = std::string(c.attention) + "2";
    level_->mainTimeline()->play(first, true);
    level_->storeStartPositions(c.family);
    level_->setItemPickable(c.family, 0, true);
    frames(1);
    down(centre(level_->itemNode(c.family, 0)));
    // The first item's target, where the pick's held frame shows it.
    Node* target = level_->node(level_->definition().families[c.family].targets.front());
    ASSERT_NE(target, nullptr);
    move(centre(target));  // the drop, in this frame
    ASSERT_FALSE(level_->isItemPickable(c.family, 0)) << "it did not land";
    up(centre(target));  // a frame of the wait

    const int wait = framesFor(c.seconds);
    frames(wait - 2);  // the touch's release was the first frame after the drop
    EXPECT_FALSE(level_->isItemPickable(c.family, 1)) << "offered a frame early";
    EXPECT_FALSE(looping(second.c_str()));
    if (c.pourSound) {
        EXPECT_EQ(audio_->loops.count(c.pourSound), 1u) << "the pour stopped early";
    }
    frames(1);
    EXPECT_TRUE(level_->isItemPickable(c.family, 1)) << "not offered when its wait ended";
    EXPECT_TRUE(looping(second.c_str())) << "frame " << level_->mainTimeline()->getCurrentFrame();
    if (c.pourSound) {
        EXPECT_EQ(audio_->loops.count(c.pourSound), 0u) << "the pour goes on";
    }
}

INSTANTIATE_TEST_SUITE_P(
    EveryFamily, FamilyWaits,
    ::testing::Values(
        DropWait{"room1Basket", 1, kBasket, 1.0, "itemAni", nullptr},
        DropWait{"room1DustPiles", 1, L1::DustPiles, 1.0, "itemPAni", nullptr},
        DropWait{"room1Chair", 1, L1::ChairPieces, 1.0, "itemCAni", nullptr},
        DropWait{"room1Bulb", 1, L1::BulbPieces, 1.0, "itemBAni", nullptr},
        DropWait{"room2Basket", 2, kBasket, 1.0, "itemAni", nullptr},
        DropWait{"room2Bottles", 2, L2::Bottles, 1.0, "itemPAni", nullptr},
        DropWait{"room2Nuts", 2, L2::Nuts, 1.0, "nutAni", nullptr},
        DropWait{"room2Hammer", 2, L2::Hammer, 2.5, "hammerAni", nullptr},
        DropWait{"room3Basket", 3, kBasket, 1.0, "itemAni", nullptr},
        DropWait{"room3Things", 3, L3::Things, 1.0, "itemPAni", nullptr},
        DropWait{"room3Mirror", 3, L3::MirrorPieces, 1.0, "itemCAni", nullptr},
        DropWait{"room3Vase", 3, L3::VasePieces, 1.0, "itemBAni", nullptr},
        DropWait{"room4Basket", 4, kBasket, 1.0, "itemAni", nullptr},
        DropWait{"room4Seeds", 4, L4::Seeds, 3.333, "seedAni", "sounds/tool/seed-pouring.mp3"},
        DropWait{"room4Watering", 4, L4::Watering, 5.0, "showerAni", "sounds/tool/shower.mp3"}),
    [](const ::testing::TestParamInfo<DropWait>& info) { return std::string(info.param.name); });

}  // namespace
