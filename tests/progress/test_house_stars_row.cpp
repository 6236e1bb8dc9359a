// The end of the game's row of house stars: one per room, evenly spaced, left to right in
// room order, centred on the screen and wholly on it.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "base/Navigation.h"
#include "base/Settings.h"
#include "levels/LevelFixture.h"

using namespace engine;

namespace {

using HouseStars = test::Level1Test;

TEST_F(HouseStars, StandInOneEvenRowCentredOnTheScreen) {
    const int rooms = navigation::levelCount();
    ASSERT_GE(rooms, 2);
    settings::setRoomDone(1);
    auto dialog = navigation::levelComplete(level_, rooms, true);
    ASSERT_NE(dialog.dialog, nullptr);
    wait(1.6 + 0.4 * rooms + 1.0);  // every star has popped in

    std::vector<Rect> boxes;
    for (int n = 1; n <= rooms; ++n) {
        Node* star = dialog.dialog->findDescendant("houseStar" + std::to_string(n));
        ASSERT_NE(star, nullptr) << n;
        ASSERT_FLOAT_EQ(star->getScaleX(), 1.f) << n;
        boxes.push_back(star->getWorldBoundingBox());
    }
    const Size stage = Director::instance().getVisibleSize();
    const float gap = boxes[1].center().x - boxes[0].center().x;
    EXPECT_GT(gap, boxes[0].size.width) << "neighbours overlap";
    for (int n = 0; n < rooms; ++n) {
        const Rect& b = boxes[n];
        EXPECT_NEAR(b.center().y, boxes[0].center().y, 0.01) << "room " << n + 1;
        if (n > 0) {
            EXPECT_NEAR(b.center().x - boxes[n - 1].center().x, gap, 0.01) << "room " << n + 1;
        }
        EXPECT_GE(b.minX(), 0.f) << "room " << n + 1;
        EXPECT_LE(b.maxX(), stage.width) << "room " << n + 1;
        EXPECT_LE(b.maxY(), stage.height) << "room " << n + 1;
    }
    const float middle = (boxes.front().center().x + boxes.back().center().x) / 2.f;
    EXPECT_NEAR(middle, stage.width / 2.f, 0.5) << "the row stands off the screen's middle";
}

}  // namespace
