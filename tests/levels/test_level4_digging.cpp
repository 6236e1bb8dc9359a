// Level 4's digger, tapped once for each of three holes: the digging sound loops for the dig,
// the digger's next attention loop starts on the frame the dig's sequence ends, and every hole
// dug so far stays dug on every frame after, while the digger waits for its next tap and
// while the next holes are dug.
#include <gtest/gtest.h>

#include <string>

#include "engine/layout/Timeline.h"
#include "levels/GamePlaySceneCleaning4.h"
#include "levels/RoomFixture.h"

using namespace engine;
using L4 = GamePlaySceneCleaning4;

namespace {

constexpr const char* kDigging = "sounds/tool/digging-mud.mp3";
constexpr double kDig = 4.0;             // the digging sound
constexpr double kAfterDig = 1.0 + 1.0;  // a wait, the cheer, a wait

class Digging : public test::RoomTest {
  protected:
    // What is wrong with the holes, as the player sees them, when holes 1..dug should be dug
    // and the others not; empty when nothing is.
    std::string holesWrong(int dug) const {
        std::string wrong;
        for (int h = 1; h <= 3; ++h) {
            Node* hole = level_->node("hole" + std::to_string(h));
            if (!hole) return "no hole" + std::to_string(h);
            const bool seen = hole->isVisible() && hole->getOpacity() == 255;
            const bool empty = !hole->isVisible() || hole->getOpacity() == 0;
            if (h <= dug ? !seen : !empty)
                wrong += "hole " + std::to_string(h) + (h <= dug ? " not dug" : " shows") +
                         " (opacity " + std::to_string(hole->getOpacity()) + ") ";
        }
        return wrong;
    }
    // Runs n frames, the holes checked after each; the first frame they are wrong fails.
    void watchHoles(int n, int dug, const char* when) {
        for (int f = 1; f <= n; ++f) {
            frames(1);
            const std::string wrong = holesWrong(dug);
            if (!wrong.empty()) {
                ADD_FAILURE() << wrong << when << ", " << f << " frames on (timeline frame "
                              << level_->mainTimeline()->getCurrentFrame() << ")";
                return;
            }
        }
    }
};

TEST_F(Digging, EachHoleStaysDugAndTheRightLoopRunsFromItsFrame) {
    ASSERT_NE(open(4, false), nullptr);
    // The hedge's second cut brings the digger in, as the room's story does.
    level_->setToolPickable(L4::CutterSecond, true);
    down(centre(level_->toolNode(L4::CutterSecond)));
    move(centre(level_->node("dummyCutter2")));
    up(centre(level_->node("dummyCutter2")));
    ASSERT_GE(framesUntil([&] { return level_->isArmed(L4::Digger, 1); }, 10), 0);
    EXPECT_TRUE(looping("diggerAni1"));
    EXPECT_EQ(holesWrong(0), "") << "before the first tap";

    for (int hole = 1; hole <= 3; ++hole) {
        SCOPED_TRACE("hole " + std::to_string(hole));
        tap(centre(level_->node("digger")));  // the press is the tap's first frame
        ASSERT_FALSE(level_->isArmed(L4::Digger, hole)) << "the tap did not dig";
        EXPECT_EQ(audio_->loops.count(kDigging), 1u);

        // The digging sound stops on the frame its 4 s are over.
        frames(framesFor(kDig) - 2);
        EXPECT_EQ(audio_->loops.count(kDigging), 1u) << "stopped early";
        frames(1);
        EXPECT_EQ(audio_->loops.count(kDigging), 0u) << "digs on";
        EXPECT_EQ(holesWrong(hole), "") << "once it is dug";

        const int untilNext = framesFor(kDig + kAfterDig) - framesFor(kDig);
        watchHoles(untilNext - 1, hole, "after the dig");
        if (hole < 3) {
            EXPECT_FALSE(level_->isArmed(L4::Digger, hole + 1)) << "armed a frame early";
        }
        frames(1);  // the sequence's end
        EXPECT_EQ(holesWrong(hole), "") << "as the sequence ends";
        if (hole < 3) {
            const std::string next = "diggerAni" + std::to_string(hole + 1);
            EXPECT_TRUE(level_->isArmed(L4::Digger, hole + 1)) << "not armed on its frame";
            EXPECT_TRUE(looping(next.c_str()))
                << next << " is not looping; frame " << level_->mainTimeline()->getCurrentFrame();
        } else {
            // The seed bag comes in, and is offered a second later.
            const TimelineAnimation* comes = level_->mainTimeline()->findAnimation("seedCome");
            ASSERT_NE(comes, nullptr);
            const Timeline* t = level_->mainTimeline();
            EXPECT_TRUE(t->isPlaying() && !t->isLooping() && t->getCurrentFrame() >= comes->from &&
                        t->getCurrentFrame() <= comes->from + 2)
                << "frame " << t->getCurrentFrame();
        }
        // Waiting for the next tap: three rounds of the digger's loop, the holes as they were.
        watchHoles(framesFor(3.0), hole, "while the digger waits");
        if (hole < 3) {
            EXPECT_TRUE(looping(("diggerAni" + std::to_string(hole + 1)).c_str()));
        } else {
            EXPECT_TRUE(level_->isItemPickable(L4::Seeds, 0));
            EXPECT_TRUE(looping("seedAni1"));
        }
    }
}

}  // namespace
