// Timelines from layout files: keyframe values, playing once and looping, jumping, what they
// leave alone, when they advance, their trace events and their bad input.
#include "engine/layout/Timeline.h"

#include <gtest/gtest.h>

#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "engine/assets/FileUtils.h"
#include "engine/core/Log.h"
#include "engine/core/Trace.h"
#include "engine/layout/Layout.h"
#include "engine/layout/LayoutFixture.h"
#include "engine/scene/Sprite.h"
#include "support/TempFolder.h"

using namespace engine;

namespace {

class TimelineTest : public test::LayoutFixture {
  protected:
    // anim.csb's tree, on the stage unless asked, with its timeline running on the root.
    void build(bool onStage = true) {
        root = loadLayout("anim.csb");
        if (onStage) stage()->addChild(root);
        timeline = loadTimeline("anim.csb");
        root->runAction(timeline);
        mover = root->getChildByName("mover");
        inner = findNode(root.get(), "group/inner");
        pic = dynamic_cast<Sprite*>(root->getChildByName("pic"));
        ASSERT_NE(mover, nullptr);
        ASSERT_NE(inner, nullptr);
        ASSERT_NE(pic, nullptr);
    }

    std::shared_ptr<Node> root;
    std::shared_ptr<Timeline> timeline;
    Node* mover = nullptr;
    Node* inner = nullptr;
    Sprite* pic = nullptr;
};

struct FrameValues {
    int frame;
    Vec2 position;
    int opacity;
    float scaleX, scaleY, rotation;
    bool visible;
    const char* image;
    float jumperX;  // two keys at frame 10: 0..10 over frames 0..10, then 50..60
};

TEST_F(TimelineTest, KeyframesInterpolateLinearlyAndHoldOutsideTheirKeys) {
    build();
    const FrameValues table[] = {
        // frame position opacity sx sy rotation visible image jumperX
        // Rotation's first key is at 5: it holds before it; opacity's last is at 10.
        {0, {0, 100}, 0, 1, 1, 0, true, "pic.png", 0},
        {5, {50, 100}, 128, 1.5f, 2, 0, true, "pic.png", 5},
        {6, {60, 100}, 153, 1.6f, 2.2f, 9, true, "pic.png", 6},
        {10, {100, 100}, 255, 2, 3, 45, true, "pic2.png", 50},
        // Visible and image hold until their next key.
        {12, {120, 80}, 255, 2.2f, 3.4f, 63, false, "pic2.png", 52},
        {17, {170, 30}, 255, 2.7f, 4.4f, 90, false, "pic2.png", 57},
        {18, {180, 20}, 255, 2.8f, 4.6f, 90, true, "pic2.png", 58},
        {30, {200, 0}, 255, 3, 5, 90, true, "pic2.png", 60},
        {8, {80, 100}, 204, 1.8f, 2.6f, 27, true, "pic.png", 8},  // going back works too
    };
    for (const auto& e : table) {
        SCOPED_TRACE(e.frame);
        timeline->gotoFrameAndPause(e.frame);
        EXPECT_EQ(timeline->getCurrentFrame(), e.frame);
        EXPECT_FLOAT_EQ(mover->getPosition().x, e.position.x);
        EXPECT_FLOAT_EQ(mover->getPosition().y, e.position.y);
        EXPECT_EQ(mover->getOpacity(), e.opacity);
        EXPECT_FLOAT_EQ(mover->getScaleX(), e.scaleX);
        EXPECT_FLOAT_EQ(mover->getScaleY(), e.scaleY);
        EXPECT_FLOAT_EQ(mover->getRotation(), e.rotation);
        EXPECT_EQ(mover->isVisible(), e.visible);
        EXPECT_EQ(pic->getImageName(), e.image);
        EXPECT_FLOAT_EQ(inner->getPosition().x, static_cast<float>(e.frame));
        EXPECT_FLOAT_EQ(root->getChildByName("jumper")->getPosition().x, e.jumperX);
    }
    // A new image brings its own size.
    EXPECT_EQ(pic->getContentSize(), Size(4, 2));
    timeline->gotoFrameAndPause(10);
    EXPECT_EQ(pic->getContentSize(), Size(2, 2));
}

TEST_F(TimelineTest, AdvancesAtTheFilesFrameRateWhateverTheGameFrame) {
    struct Case {
        double interval;
        int steps;
        int frame;
    };
    // The file runs at 30 frames per second.
    const Case cases[] = {{1.0 / 30, 7, 7}, {1.0 / 60, 7, 3}, {1.0 / 60, 8, 4}, {0.1, 3, 9}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.interval);
        Director::instance().setAnimationInterval(c.interval);
        build();
        timeline->play("move", false);
        frames(c.steps);
        EXPECT_EQ(timeline->getCurrentFrame(), c.frame);
        EXPECT_FLOAT_EQ(mover->getPosition().x, 10.f * static_cast<float>(c.frame));
    }
}

TEST_F(TimelineTest, LoopWrapsFromTheLastFrameToTheFirst) {
    build();
    timeline->play("loop", true);  // frames 10..13
    std::vector<int> seen{timeline->getCurrentFrame()};
    for (int i = 0; i < 9; ++i) {
        frames(1);
        seen.push_back(timeline->getCurrentFrame());
    }
    EXPECT_EQ(seen, (std::vector<int>{10, 11, 12, 13, 10, 11, 12, 13, 10, 11}));
    EXPECT_TRUE(timeline->isPlaying());
    EXPECT_TRUE(timeline->isLooping());
    EXPECT_FLOAT_EQ(inner->getPosition().x, 11.f);
    // Long runs keep the period: 400 more frames are exactly 100 loops.
    frames(400);
    EXPECT_EQ(timeline->getCurrentFrame(), 11);
}

TEST_F(TimelineTest, PlayOnceHoldsTheLastFrameAndThenLeavesTheNodesToCode) {
    build();
    timeline->play("move", false);  // frames 0..20
    EXPECT_EQ(mover->getPosition(), Vec2(0, 100)) << "the first frame is applied at once";
    frames(19);
    EXPECT_TRUE(timeline->isPlaying());
    EXPECT_EQ(timeline->getCurrentFrame(), 19);
    frames(1);
    EXPECT_FALSE(timeline->isPlaying());
    EXPECT_EQ(timeline->getCurrentFrame(), 20);
    EXPECT_EQ(mover->getPosition(), Vec2(200, 0));
    frames(10);
    EXPECT_EQ(timeline->getCurrentFrame(), 20);

    mover->setPosition(5, 5);
    frames(5);
    EXPECT_EQ(mover->getPosition(), Vec2(5, 5));

    timeline->play("move", false);  // playing again starts over
    EXPECT_EQ(mover->getPosition(), Vec2(0, 100));
    EXPECT_TRUE(timeline->isPlaying());
}

TEST_F(TimelineTest, JumpAndPauseClampsAndStopsAdvancing) {
    build();
    timeline->play("move", true);
    frames(3);
    timeline->gotoFrameAndPause(12);
    EXPECT_FALSE(timeline->isPlaying());
    frames(10);
    EXPECT_EQ(timeline->getCurrentFrame(), 12);
    EXPECT_EQ(mover->getPosition(), Vec2(120, 80));

    EXPECT_EQ(timeline->getLastFrame(), 30);
    timeline->gotoFrameAndPause(999);
    EXPECT_EQ(timeline->getCurrentFrame(), 30);
    EXPECT_EQ(mover->getPosition(), Vec2(200, 0));
    timeline->gotoFrameAndPause(-4);
    EXPECT_EQ(timeline->getCurrentFrame(), 0);
    EXPECT_EQ(mover->getPosition(), Vec2(0, 100));
}

TEST_F(TimelineTest, NodesAndPropertiesWithoutKeyframesAreLeftToCode) {
    build();
    Node* free = root->getChildByName("free");
    timeline->play("move", true);
    free->setPosition(1, 2);
    free->setOpacity(9);
    mover->setColor({1, 2, 3});  // mover is animated, but never its colour
    mover->setTag(44);
    root->setPosition(30, 40);  // nor the root itself
    frames(25);
    EXPECT_EQ(free->getPosition(), Vec2(1, 2));
    EXPECT_EQ(free->getOpacity(), 9);
    EXPECT_EQ(mover->getColor(), (Color3B{1, 2, 3}));
    EXPECT_EQ(mover->getTag(), 44);
    EXPECT_EQ(root->getPosition(), Vec2(30, 40));
    EXPECT_NE(mover->getPosition(), Vec2(7, 7)) << "the animated property did move";
}

TEST_F(TimelineTest, FrozenWhileItsNodeIsOffStage) {
    auto holder = Node::create();
    build(false);
    holder->addChild(root);
    timeline->play("move", false);
    EXPECT_EQ(mover->getPosition(), Vec2(0, 100)) << "play applies its first frame at once";
    frames(10);
    EXPECT_EQ(timeline->getCurrentFrame(), 0);

    auto s = stage();
    s->addChild(holder);
    frames(5);
    EXPECT_EQ(timeline->getCurrentFrame(), 5);
    s->removeChild(holder.get());  // the holder leaves; the timeline's node keeps its actions
    frames(5);
    EXPECT_EQ(timeline->getCurrentFrame(), 5);
    s->addChild(holder);
    frames(2);
    EXPECT_EQ(timeline->getCurrentFrame(), 7);
}

TEST_F(TimelineTest, PlayOrJumpBeforeItRunsTakesEffectWhenItStarts) {
    root = loadLayout("anim.csb");
    stage()->addChild(root);
    mover = root->getChildByName("mover");

    auto jumped = loadTimeline("anim.csb");
    jumped->gotoFrameAndPause(10);
    EXPECT_EQ(mover->getPosition(), Vec2(7, 7)) << "nothing to apply it to yet";
    root->runAction(jumped);
    EXPECT_EQ(mover->getPosition(), Vec2(100, 100));
    root->stopAllActions();

    auto played = loadTimeline("anim.csb");
    played->play("tail", false);
    EXPECT_TRUE(played->isPlaying());
    root->runAction(played);
    EXPECT_EQ(mover->getPosition(), Vec2(200, 0));
    frames(10);
    EXPECT_EQ(played->getCurrentFrame(), 30);
    EXPECT_FLOAT_EQ(findNode(root.get(), "group/inner")->getPosition().x, 30.f);
}

TEST_F(TimelineTest, RemovedNodesAreSkipped) {
    build();
    timeline->play("move", true);
    frames(2);
    root->getChildByName("group")->removeAllChildren();  // inner is gone for good
    root->removeChild(root->getChildByName("pic"));
    frames(12);
    EXPECT_EQ(timeline->getCurrentFrame(), 14);
    EXPECT_EQ(mover->getPosition(), Vec2(140, 60));
}

TEST_F(TimelineTest, AnimationsAreListedInFileOrder) {
    auto tl = loadTimeline("anim.csb");
    const auto& list = tl->getAnimations();
    ASSERT_EQ(list.size(), 3u);
    EXPECT_EQ(list[0].name, "move");
    EXPECT_EQ(list[1].name, "loop");
    EXPECT_EQ(list[1].from, 10);
    EXPECT_EQ(list[1].to, 13);
    EXPECT_TRUE(tl->hasAnimation("tail"));
    EXPECT_FALSE(tl->hasAnimation("Tail"));
    EXPECT_EQ(tl->getFile(), "anim.csb");
    EXPECT_EQ(tl->getFps(), 30.0);
}

TEST_F(TimelineTest, TracesPlaysAndJumps) {
    std::ostringstream out;
    trace::openStream(&out);
    build();
    timeline->play("loop", true);
    timeline->gotoFrameAndPause(999);
    {
        LogCapture quiet;
        timeline->play("nope", false);
    }
    trace::close();
    const std::string text = out.str();
    EXPECT_NE(text.find(R"("ev":"anim","file":"anim.csb","name":"loop","loop":true})"),
              std::string::npos)
        << text;
    EXPECT_NE(text.find(R"("ev":"frame","file":"anim.csb","frame":30})"), std::string::npos)
        << text;
    EXPECT_EQ(text.find(R"("name":"nope")"), std::string::npos) << "an ignored play is no play";
}

TEST_F(TimelineTest, UnknownAnimationIsLoggedAndIgnored) {
    build();
    timeline->play("move", false);
    frames(3);
    LogCapture log;
    timeline->play("nope", true);
    ASSERT_EQ(log.lines().size(), 1u);
    EXPECT_EQ(log.lines()[0], "LAYOUT: [anim.csb] has no animation \"nope\"; play is ignored");
    EXPECT_TRUE(timeline->isPlaying());
    EXPECT_FALSE(timeline->isLooping());
    frames(2);
    EXPECT_EQ(timeline->getCurrentFrame(), 5);
}

TEST_F(TimelineTest, TracksThatCannotApplyAreLoggedAndTheRestPlays) {
    auto s = stage();
    auto r = loadLayout("bad_track.csb");
    s->addChild(r);
    auto tl = loadTimeline("bad_track.csb");
    LogCapture log;
    r->runAction(tl);
    ASSERT_EQ(log.lines().size(), 2u);
    EXPECT_EQ(log.lines()[0],
              "LAYOUT: [bad_track.csb] track 0 (node \"a/zzz\", \"position\"): no such node "
              "under \"r\"; the track is skipped");
    EXPECT_EQ(log.lines()[1],
              "LAYOUT: [bad_track.csb] track 1 (node \"a\", \"image\"): the node is not a sprite; "
              "the track is skipped");
    tl->play("go", false);
    frames(5);
    EXPECT_EQ(r->getChildByName("a")->getPosition(), Vec2(50, 0));
}

TEST_F(TimelineTest, BrokenFilesGiveAnEmptyTimelineThatIgnoresCalls) {
    struct Case {
        const char* file;
        const char* message;
    };
    const Case cases[] = {
        {"nope.csb", "not found in the asset folders"},
        {"bad_syntax.csb", "invalid JSON at line 3, column 17: "},
        {"not_layout.csb", "the top level must be an object"},
        {"bad_timeline.csb",
         "track 0 (node \"a\", \"opacity\"), key 1: \"value\" must be a number 0..255"},
        {"bad_animation.csb", "animation 0 (\"go\"): \"to\" must be a whole number >= \"from\""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.file);
        auto s = stage();
        auto n = Node::create();
        s->addChild(n);
        LogCapture log;
        auto tl = loadTimeline(c.file);
        ASSERT_EQ(log.lines().size(), 1u);
        EXPECT_EQ(log.lines()[0].rfind(std::string("LAYOUT: [") + c.file + "] " + c.message, 0), 0u)
            << log.lines()[0];
        EXPECT_FALSE(tl->isLoaded());
        EXPECT_EQ(tl->getFile(), c.file);
        EXPECT_TRUE(tl->getAnimations().empty());
        n->runAction(tl);
        tl->play("go", true);
        tl->gotoFrameAndPause(3);
        frames(3);
        EXPECT_FALSE(tl->isPlaying());
        EXPECT_EQ(tl->getCurrentFrame(), 0);
        EXPECT_EQ(log.lines().size(), 1u) << "calls on an empty timeline say nothing more";
    }
}

// Numbers a timeline cannot run on: a frame rate that overflows the frame count, key values
// that do not fit a float.
TEST_F(TimelineTest, NumbersOutOfRangeMakeTheTimelineUnusableWithOneLogLine) {
    const std::pair<const char*, const char*> cases[] = {
        {R"({"fps": 1e300})", "\"fps\" must be a number above 0 and at most 1000"},
        {R"({"fps": 1000.5})", "\"fps\" must be a number above 0 and at most 1000"},
        {R"({"tracks": [{"node": "", "property": "rotation", "keys": [{"frame": 0, "value": 1e39}]}]})",
         "track 0 (node \"\", \"rotation\"), key 0: \"value\" must be a number"},
        {R"({"tracks": [{"property": "position", "keys": [{"frame": 0, "value": [0, 1e300]}]}]})",
         "track 0 (node \"\", \"position\"), key 0: \"value\" must be [x, y] numbers"},
        {R"({"tracks": [{"property": "scale", "keys": [{"frame": 1e300, "value": 1}]}]})",
         "track 0 (node \"\", \"scale\"), key 0: \"frame\" must be a whole number >= 0"},
    };
    test::TempFolder dir("bk-timeline");
    const std::string path = dir.file("numbers.csb");
    for (const auto& [timeline, message] : cases) {
        SCOPED_TRACE(timeline);
        std::ofstream(path) << R"({"root": {"name": "r"}, "timeline": )" << timeline << "}";
        clearLayoutCache();
        LogCapture log;
        auto tl = loadTimeline(path);
        EXPECT_FALSE(tl->isLoaded());
        ASSERT_EQ(log.lines().size(), 1u);
        EXPECT_EQ(log.lines()[0], "LAYOUT: [" + path + "] " + message);
    }
}

TEST_F(TimelineTest, FileWithoutATimelineHasNoAnimations) {
    LogCapture log;
    auto tl = loadTimeline("tree.csb");
    EXPECT_TRUE(tl->isLoaded());
    EXPECT_TRUE(tl->getAnimations().empty());
    EXPECT_TRUE(log.lines().empty());
}

}  // namespace

namespace {

// As frames advance through a stretch where a track's value stands still, the timeline sets it
// once, so code may move the node meanwhile; a play or a jump sets everything again.
TEST_F(TimelineTest, AStillValueIsSetOnceWhileFramesAdvanceAndAgainOnAJump) {
    build();
    timeline->play("tail", false);  // frames 20..30: past the mover's last key
    EXPECT_EQ(mover->getPosition(), Vec2(200, 0));
    mover->setPosition(5, 5);
    frames(12);
    EXPECT_EQ(mover->getPosition(), Vec2(5, 5));
    timeline->gotoFrameAndPause(25);  // a jump: set
    EXPECT_EQ(mover->getPosition(), Vec2(200, 0));
    mover->setPosition(5, 5);
    timeline->play("move", false);  // a moving stretch: set on every frame
    frames(3);
    EXPECT_NE(mover->getPosition(), Vec2(5, 5));
}

}  // namespace

namespace {

// What the timeline sets on anim.csb's nodes, to compare two trees.
struct Shown {
    Vec2 mover, moverScale, jumper, inner;
    int opacity;
    float rotation;
    bool visible;
    std::string image;
    bool operator==(const Shown&) const = default;
};

Shown shownBy(Node* root) {
    Node* mover = root->getChildByName("mover");
    return {mover->getPosition(),
            {mover->getScaleX(), mover->getScaleY()},
            root->getChildByName("jumper")->getPosition(),
            findNode(root, "group/inner")->getPosition(),
            mover->getOpacity(),
            mover->getRotation(),
            mover->isVisible(),
            dynamic_cast<Sprite*>(root->getChildByName("pic"))->getImageName()};
}

// The values at a frame are the same whatever frames were shown before it: jumps back and
// forth, frames played on from anywhere, loops wrapping (two keys share frame 10 inside the
// loop), each checked against another copy of the layout jumped straight to that frame.
TEST_F(TimelineTest, EveryFrameShowsTheSameValuesWhateverCameBefore) {
    build();
    auto reference = loadLayout("anim.csb");
    stage()->addChild(reference);
    auto straight = loadTimeline("anim.csb");
    reference->runAction(straight);
    const auto expectFrame = [&](const char* how) {
        const int frame = timeline->getCurrentFrame();
        straight->gotoFrameAndPause(frame);
        EXPECT_EQ(shownBy(root.get()), shownBy(reference.get())) << how << " at frame " << frame;
    };
    for (int frame : {25, 3, 10, 9, 11, 30, 0, 19, 20, 10, 12, 5, 29, 1}) {
        timeline->gotoFrameAndPause(frame);
        expectFrame("a jump");
    }
    for (const char* animation : {"move", "loop", "tail", "loop"}) {
        timeline->play(animation, true);
        for (int i = 0; i < 25; ++i) {
            frames(1);
            expectFrame(animation);
        }
    }
    timeline->gotoFrameAndPause(27);
    timeline->play("move", false);  // from the end back to the start, then on
    for (int i = 0; i < 22; ++i) {
        frames(1);
        expectFrame("move once after a jump");
    }
}

// While every track stands still the timeline leaves all nodes alone, and a track that moves
// again later in the same play is set from its next key on.
TEST_F(TimelineTest, FramesWhereEverythingHoldsLeaveTheNodesAloneUntilATrackMovesAgain) {
    auto crowd = loadLayout("crowd.csb");
    auto tl = loadTimeline("crowd.csb");
    stage()->addChild(crowd);
    crowd->runAction(tl);
    tl->play("wait", false);  // c1 holds until frame 10, then moves to (10, 0) at 20
    Node* c0 = crowd->getChildByName("c0");
    Node* c1 = crowd->getChildByName("c1");
    ASSERT_EQ(c1->getPosition(), Vec2(0, 0));
    frames(1);
    c0->setPosition(7, 7);
    c1->setPosition(7, 7);
    frames(8);
    EXPECT_EQ(tl->getCurrentFrame(), 9);
    EXPECT_EQ(c1->getPosition(), Vec2(7, 7));
    frames(1);
    EXPECT_EQ(c1->getPosition(), Vec2(0, 0)) << "frame 10 starts c1's moving stretch";
    frames(5);
    EXPECT_EQ(c1->getPosition(), Vec2(5, 0));
    EXPECT_EQ(c0->getPosition(), Vec2(7, 7)) << "c0 holds its only key all along";
}

// With many children a parent is searched through an index; a path still finds the node
// findNode finds: the first child of the name in drawing order, empty parts skipped.
TEST_F(TimelineTest, TracksFindTheirNodesAmongManyChildrenAsFindNodeDoes) {
    auto crowd = loadLayout("crowd.csb");
    ASSERT_GT(crowd->getChildren().size(), 16u);
    auto tl = loadTimeline("crowd.csb");
    stage()->addChild(crowd);
    crowd->runAction(tl);
    tl->gotoFrameAndPause(0);
    const char* paths[] = {"c0", "c17", "twin", "box/twin", "box/c16", "/c5", "box//c3"};
    for (std::size_t i = 0; i < std::size(paths); ++i) {
        Node* found = findNode(crowd.get(), paths[i]);
        ASSERT_NE(found, nullptr) << paths[i];
        EXPECT_EQ(found->getPosition(), Vec2(static_cast<float>(i + 1), 0)) << paths[i];
    }
    EXPECT_EQ(crowd->getChildByName("twin")->getLocalZOrder(), 0)
        << "the later twin is drawn first";
}

}  // namespace
