// Every room's decoration: a picture chosen in a category and dragged onto that category's
// spot lands on the furniture the room names for it, on that spot, and on nothing else.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "engine/layout/Timeline.h"
#include "engine/scene/Sprite.h"
#include "levels/RoomFixture.h"

using namespace engine;

namespace {

struct Decorates {
    const char* name;
    int room;
    int category;      // from 0: button "btn" + (category + 1), spot "rect" + (category + 1)
    const char* node;  // the furniture that shows the chosen picture
};

// GoogleTest finds this by argument-dependent lookup and prints the row's name in failure messages
// instead of its raw bytes.
void PrintTo(const Decorates& c, std::ostream* os) {
    *os << c.name;
}

// The sprites below `root` that show `image`.
std::vector<const Node*> showing(const Node* root, const std::string& image) {
    std::vector<const Node*> found;
    // A std::function rather than auto, because the lambda calls itself through the captured name.
    std::function<void(const Node*)> walk = [&](const Node* n) {
        // The match is on the exact image name and ignores visibility, so a hidden sprite holding
        // the picture is returned too.
        if (auto* s = dynamic_cast<const Sprite*>(n); s && s->getImageName() == image)
            found.push_back(n);
        for (const auto& c : n->getChildren()) walk(c.get());
    };
    walk(root);
    return found;
}

class DecorationTargets : public test::RoomTest, public ::testing::WithParamInterface<Decorates> {};

TEST_P(DecorationTargets, APictureLandsOnItsCategorysFurnitureOverItsSpot) {
    const Decorates& c = GetParam();
    ASSERT_NE(open(c.room, false), nullptr);
    // Played once, not looped, so that isPlaying can turn false; if it is still playing after 10
    // s, framesUntil gives -1 and the assert below stops the test.
    level_->mainTimeline()->play("dressUpScreenCome", false);
    ASSERT_GE(framesUntil([&] { return !level_->mainTimeline()->isPlaying(); }, 10), 0);
    ASSERT_EQ(level_->currentOffer().kind, CleaningLevel::Offer::Kind::Decoration);

    // Node names count from 1 and categories from 0: category 0 uses btn1 and rect1.
    const std::string number = std::to_string(c.category + 1);
    Node* button = level_->node("btn" + number);
    Node* spot = level_->node("rect" + number);
    ASSERT_TRUE(button && spot);
    tap(centre(button));
    ASSERT_TRUE(level_->picker()->isVisible());
    constexpr int kChoice = 1;  // the page's second picture
    Node* choice = nullptr;
    for (const auto& p : level_->picker()->getChildren())
        if (p->isVisible() && p->getTag() == kChoice) choice = p.get();
    ASSERT_NE(choice, nullptr);
    const Vec2 from = centre(choice);
    const Vec2 to = centre(spot);
    down(from);
    // The drag goes in tenths of the way and ends early once the level reports the placement, so
    // no further move follows it; the finger is lifted only afterwards.
    for (int i = 1; i <= 10 && !level_->decorationPlaced(c.category); ++i)
        move(from + (to - from) * (i / 10.f));
    up(to);
    ASSERT_TRUE(level_->decorationPlaced(c.category));
    wait(1.0);

    // The folder keeps the category's count from 0 while the file counts from 1: room 2, category
    // 1 and tag 1 give level2/item_1/2.png.
    const std::string picture = "level" + std::to_string(c.room) + "/item_" +
                                std::to_string(c.category) + "/" + std::to_string(kChoice + 1) +
                                ".png";
    const std::vector<const Node*> shown = showing(level_->root(), picture);
    std::vector<std::string> names;
    for (const Node* n : shown) {
        names.push_back(n->getName());
        EXPECT_TRUE(n->getWorldBoundingBox().containsPoint(centre(spot)))
            << n->getName() << " shows it away from the spot it was dropped on";
    }
    // Comparing the whole list fails when no sprite took the picture, when another one did, and
    // when a second one shows it as well.
    EXPECT_EQ(names, std::vector<std::string>{c.node});
    Node* furniture = level_->node(c.node);
    ASSERT_NE(furniture, nullptr);
    // Needed because the search above also accepts hidden or fully transparent sprites.
    EXPECT_TRUE(furniture->isVisible());
    EXPECT_GT(furniture->getOpacity(), 0);
}

// The first field becomes part of the test's name, so it must be unique and hold no spaces; the
// node name is matched exactly, including the leading space in " flowerDeco".
INSTANTIATE_TEST_SUITE_P(
    EveryRoom, DecorationTargets,
    ::testing::Values(
        Decorates{"room1Carpet", 1, 0, "carpet"}, Decorates{"room1Deco2", 1, 1, "deco2"},
        Decorates{"room1Shadow1", 1, 2, "shadow1"},
        Decorates{"room1FlowerDeco", 1, 3, " flowerDeco"}, Decorates{"room2Rack", 2, 0, "rack"},
        Decorates{"room2FridgeSmall", 2, 1, "fridgeSmall"},
        Decorates{"room2CabnetsDown1", 2, 2, "cabnetsDown1"},
        Decorates{"room3Deco1", 3, 0, "deco1"}, Decorates{"room3ItemP3", 3, 1, "itemP3"},
        Decorates{"room3Deco3", 3, 2, "deco3"}, Decorates{"room4Deco1", 4, 0, "deco1"},
        Decorates{"room4Deco2", 4, 1, "deco2"}, Decorates{"room4Deco3", 4, 2, "deco3"},
        Decorates{"room4Deco444", 4, 3, "deco444"}),
    [](const ::testing::TestParamInfo<Decorates>& info) { return std::string(info.param.name); });

}  // namespace
