// Every room's tables, row by row, against the committed pack: each node a row names is in the
// room's layout under that name (found as the level finds it, and only once), each held frame
// lies in the loop that offers the thing, a tool waits at its home, and the hand's tip stands
// inside what the row says it points at.
#include <gtest/gtest.h>

#include <cmath>
#include <fstream>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "engine/assets/FileUtils.h"
#include "engine/core/Context.h"
#include "engine/director/Director.h"
#include "engine/layout/Layout.h"
#include "engine/layout/Timeline.h"
#include "engine/scene/ParticleSystem.h"
#include "engine/scene/Sprite.h"
#include "levels/Levels.h"

using namespace engine;

namespace {

// The hand pointer's tip from the point it is placed at, unturned: a fact of the pack's.
Vec2 handTip(int room) {
    static const nlohmann::json contract =
        nlohmann::json::parse(std::ifstream(BK_SOURCE_DIR "/tools/assets/contract.json"));
    const auto& t = contract.at("level" + std::to_string(room)).at("handTip");
    return {t[0].get<float>(), t[1].get<float>()};
}

// Held frames that lie in a loop other than the row's attention loop: the story offers the
// thing with that loop and replays the row's own after a return.
struct OfferedBy {
    int room;
    const char* node;
    const char* loop;
};
constexpr OfferedBy kOfferedBy[] = {{2, "cleaner", "clenaerAni"}};

int named(const Node* n, std::string_view name) {
    int count = 0;
    for (const auto& c : n->getChildren()) count += (c->getName() == name) + named(c.get(), name);
    return count;
}

class RoomTables : public ::testing::TestWithParam<int> {
  protected:
    void SetUp() override {
        context().reset();
        Director::instance().setDesignResolution({960.f, 640.f}, ResolutionPolicy::ExactFit);
        auto& files = FileUtils::instance();
        files.setAssetRoot(BK_SOURCE_DIR "/assets");
        files.clearSearchPaths();
        for (const char* f : {"Armatures", "misc", "scenes", "sounds", "starsPop", "promotion"})
            files.addSearchPath(f);
        spec_ = levelTables(GetParam());
        root_ = loadLayout(spec_.sceneFile);
        timeline_ = loadTimeline(spec_.sceneFile);
        root_->runAction(timeline_);
    }
    void TearDown() override { Director::instance().reset(); }

    // The node as the level finds it: a child of the root, else the first below it of that
    // name, then the rest of a path. A name that stands twice below the root fails: the level
    // would reach whichever comes first.
    Node* node(const std::string& name) {
        const std::string first = name.substr(0, name.find('/'));
        Node* n = root_->getChildByName(first);
        if (!n) {
            const int count = named(root_.get(), first);
            EXPECT_LE(count, 1) << "\"" << first << "\" stands " << count << " times in "
                                << spec_.sceneFile;
            n = root_->findDescendant(first);
        }
        if (n && first.size() < name.size()) n = findNode(n, name.substr(first.size() + 1));
        EXPECT_NE(n, nullptr) << "no node \"" << name << "\" in " << spec_.sceneFile;
        return n;
    }
    void expectParticles(const std::string& name) {
        if (Node* n = node(name)) {
            EXPECT_NE(dynamic_cast<ParticleSystem*>(n), nullptr)
                << name << " is no particle system";
        }
    }
    // The loop exists and the held frame lies in it.
    void expectHeldIn(int frame, const std::string& loop) {
        const TimelineAnimation* a = timeline_->findAnimation(loop);
        ASSERT_NE(a, nullptr) << "no animation \"" << loop << "\" in " << spec_.sceneFile;
        EXPECT_TRUE(frame >= a->from && frame <= a->to)
            << "held frame " << frame << " lies outside \"" << loop << "\" (" << a->from << " to "
            << a->to << ")";
    }
    std::string offeringLoop(const ToolSpec& t) const {
        for (const OfferedBy& o : kOfferedBy)
            if (o.room == GetParam() && t.node == o.node) return o.loop;
        return t.attention;
    }
    Vec2 tip(Vec2 hint, float degrees) const {
        const Vec2 t = handTip(GetParam());
        const float r = degrees * 3.14159265f / 180.f;
        return hint +
               Vec2{t.x * std::cos(r) + t.y * std::sin(r), -t.x * std::sin(r) + t.y * std::cos(r)};
    }
    void expectPointsInto(Vec2 hint, float turn, Node* into, const std::string& what) {
        if (!into) return;
        const Rect box = into->getWorldBoundingBox();
        const Vec2 at = tip(hint, turn);
        EXPECT_TRUE(box.containsPoint(at))
            << "the hand's tip (" << at.x << ", " << at.y << ") lies outside " << what << " ["
            << box.minX() << ", " << box.minY() << ", " << box.maxX() << ", " << box.maxY() << "]";
    }

    LevelSpec spec_;
    std::shared_ptr<Node> root_;
    std::shared_ptr<Timeline> timeline_;
};

TEST_P(RoomTables, EveryToolRowAgreesWithThePack) {
    ASSERT_FALSE(spec_.tools.empty());
    for (const ToolSpec& t : spec_.tools) {
        SCOPED_TRACE(spec_.sceneFile + ": tool " + t.node + " at " + std::to_string(t.heldFrame));
        expectHeldIn(t.heldFrame, offeringLoop(t));
        ASSERT_NE(timeline_->findAnimation(t.attention), nullptr) << t.attention;
        timeline_->gotoFrameAndPause(t.heldFrame);
        Node* tool = node(t.node);
        Node* target = node(t.target);
        if (!t.pickThrough.empty()) node(t.pickThrough);
        if (!t.particle.empty()) expectParticles(t.particle);
        for (const RubChange& c : t.changes) node(c.node);
        if (!tool) continue;
        // Where a release sends it is where it waits, inside its own picture.
        EXPECT_NEAR(tool->getPosition().x, t.home.x, 0.01f);
        EXPECT_NEAR(tool->getPosition().y, t.home.y, 0.01f);
        const Vec2 home = tool->getParent()->convertToWorldSpace(t.home);
        EXPECT_TRUE(tool->getWorldBoundingBox().containsPoint(home))
            << "home (" << t.home.x << ", " << t.home.y << ") lies outside the tool";
        expectPointsInto(t.hint, t.hintTurn.value_or(0.f), target, "the target " + t.target);
    }
}

TEST_P(RoomTables, EveryItemRowAgreesWithThePack) {
    ASSERT_FALSE(spec_.families.empty());
    for (const FamilySpec& f : spec_.families) {
        ASSERT_EQ(f.heldFrames.size(), f.items.size()) << f.attentionPrefix;
        ASSERT_TRUE(f.targets.size() == 1 || f.targets.size() == f.items.size());
        for (std::size_t i = 0; i < f.items.size(); ++i) {
            const std::string number = std::to_string(i + 1);
            SCOPED_TRACE(spec_.sceneFile + ": item " + f.items[i] + " (" + f.attentionPrefix +
                         number + ") at " + std::to_string(f.heldFrames[i]));
            expectHeldIn(f.heldFrames[i], f.attentionPrefix + number);
            EXPECT_NE(timeline_->findAnimation(f.movePrefix + number), nullptr)
                << "no animation \"" << f.movePrefix + number << "\"";
            timeline_->gotoFrameAndPause(f.heldFrames[i]);
            Node* item = node(f.items[i]);
            const std::string& targetName = f.targets.size() == 1 ? f.targets[0] : f.targets[i];
            Node* target = node(targetName);
            if (!item || !target) continue;
            const bool besideTarget = i < f.hintFromTarget.size() && f.hintFromTarget[i];
            ASSERT_TRUE(besideTarget || !f.hints.empty());
            const Vec2 hint = besideTarget ? target->getPosition() + f.hintOffset
                                           : f.hints[std::min(i, f.hints.size() - 1)];
            expectPointsInto(hint, 0.f, target, "the target " + targetName);
        }
    }
}

TEST_P(RoomTables, EveryOtherNodeTheTablesNameIsThere) {
    for (const PressSpec& p : spec_.presses) {
        SCOPED_TRACE("press " + p.node);
        node(p.node);
        if (!p.parentSpace.empty()) node(p.parentSpace);
        if (!p.runsOn.empty()) node(p.runsOn);
    }
    for (const std::string& name : spec_.stoppedParticles) {
        SCOPED_TRACE("stopped at creation: " + name);
        expectParticles(name);
    }
    const DecorationSpec& d = spec_.decoration;
    ASSERT_EQ(static_cast<int>(d.decorationNodes.size()), d.categoryCount);
    for (const std::string& name : d.decorationNodes) {
        SCOPED_TRACE("decoration " + name);
        if (Node* n = node(name)) {
            EXPECT_NE(dynamic_cast<Sprite*>(n), nullptr) << "no sprite";
        }
    }
    if (!d.hiddenByCategory.empty()) node(d.hiddenByCategory);
}

INSTANTIATE_TEST_SUITE_P(Rooms, RoomTables, ::testing::Range(1, levelCount() + 1),
                         [](const auto& info) { return "level" + std::to_string(info.param); });

}  // namespace
