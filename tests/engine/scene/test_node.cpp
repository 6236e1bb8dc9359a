/*
 * Checks where a node's box lies, how points convert between spaces, and how a parent keeps its
 * children in order while they come, go and change z. The box cases run as parameters on single
 * nodes off the stage; the tree tests use the engine fixture, whose stage makes nodes enter and
 * exit. Children are ordered by z and, where z is equal, by arrival, and the removal tests lean on
 * that rule because a child is found by its place. The long random test holds the parent to a
 * simple sorted list after each step.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <vector>

#include "engine/scene/Node.h"
#include "support/EngineFixture.h"

using engine::Node;
using engine::Rect;
using engine::Size;
using engine::Vec2;

namespace {

// The braces further down fill the fields in this order. expected is the smallest x and y, then
// width and height, in the parent's space.
struct BoxCase {
    const char* what;
    Vec2 position, anchor;
    Size size;
    float scaleX, scaleY, rotation;
    Rect expected;
};

class BoundingBox : public ::testing::TestWithParam<BoxCase> {};

// The size is compared as well as the corner, so a mirrored box must still come back with a
// positive width. The tolerance covers float rounding and the figures shortened to four decimals,
// such as 28.2843 for 20 times the root of 2.
TEST_P(BoundingBox, InParentSpace) {
    const BoxCase& c = GetParam();
    auto n = Node::create();
    n->setPosition(c.position);
    n->setAnchorPoint(c.anchor);
    n->setContentSize(c.size);
    n->setScale(c.scaleX, c.scaleY);
    n->setRotation(c.rotation);
    const Rect r = n->getBoundingBox();
    EXPECT_NEAR(r.minX(), c.expected.minX(), 1e-3) << c.what;
    EXPECT_NEAR(r.minY(), c.expected.minY(), 1e-3) << c.what;
    EXPECT_NEAR(r.size.width, c.expected.size.width, 1e-3) << c.what;
    EXPECT_NEAR(r.size.height, c.expected.size.height, 1e-3) << c.what;
}

// The anchor point lands on the position and stays fixed under scale and turn. In the scaled case
// 40 x 2 = 80 and 20 x 0.5 = 10, so the box starts at 100 - 40 = 60 and 100 - 5 = 95. In the turn
// about a corner, (40, 0) goes to (0, -40) and (0, 20) to (20, 0), which gives {0, -40, 20, 40}.
INSTANTIATE_TEST_SUITE_P(
    Cases, BoundingBox,
    ::testing::Values(
        BoxCase{"anchor at origin", {100, 50}, {0, 0}, {40, 20}, 1, 1, 0, {100, 50, 40, 20}},
        BoxCase{"centred anchor", {100, 50}, {0.5f, 0.5f}, {40, 20}, 1, 1, 0, {80, 40, 40, 20}},
        BoxCase{"top-left anchor", {0, 640}, {0, 1}, {960, 640}, 1, 1, 0, {0, 0, 960, 640}},
        BoxCase{"scaled about the anchor",
                {100, 100},
                {0.5f, 0.5f},
                {40, 20},
                2,
                0.5f,
                0,
                {60, 95, 80, 10}},
        BoxCase{"scale zero has no area",
                {100, 100},
                {0.5f, 0.5f},
                {40, 20},
                0,
                0,
                0,
                {100, 100, 0, 0}},
        BoxCase{
            "negative scale mirrors", {100, 100}, {0, 0}, {40, 20}, -1, 1, 0, {60, 100, 40, 20}},
        BoxCase{"quarter turn swaps the sides",
                {100, 100},
                {0.5f, 0.5f},
                {40, 20},
                1,
                1,
                90,
                {90, 80, 20, 40}},
        BoxCase{"quarter turn about a corner goes clockwise",
                {0, 0},
                {0, 0},
                {40, 20},
                1,
                1,
                90,
                {0, -40, 20, 40}},
        BoxCase{"eighth turn encloses the square",
                {0, 0},
                {0.5f, 0.5f},
                {20, 20},
                1,
                1,
                45,
                {-14.1421f, -14.1421f, 28.2843f, 28.2843f}}));

class NodeTree : public test::EngineTest {};

// a and c share z 5 and keep the order in which they were added, so the result is d, b, a, c.
// Raising b to 10 must move it to the end at once, with no frame run in between.
TEST_F(NodeTree, ChildrenAreOrderedByZThenArrival) {
    auto parent = Node::create();
    auto a = Node::create(), b = Node::create(), c = Node::create(), d = Node::create();
    parent->addChild(a, 5);
    parent->addChild(b, 0);
    parent->addChild(c, 5);
    parent->addChild(d, -1);
    std::vector<Node*> order;
    for (auto& ch : parent->getChildren()) order.push_back(ch.get());
    EXPECT_EQ(order, (std::vector<Node*>{d.get(), b.get(), a.get(), c.get()}));

    b->setLocalZOrder(10);
    EXPECT_EQ(parent->getChildren().back().get(), b.get());
}

// Both nodes' transforms take part. The y of 330 is 320 + 2 x 10 for inner's place, less 2 x 5 for
// the turned point. The way back must undo all of it and return the point it began with.
TEST_F(NodeTree, ConvertsBetweenWorldAndNodeSpace) {
    auto s = stage();
    auto outer = Node::create();
    outer->setPosition(480, 320);
    outer->setScale(2.f);
    auto inner = Node::create();
    inner->setPosition(10, 10);
    inner->setRotation(90);
    s->addChild(outer);
    outer->addChild(inner);

    const Vec2 world = inner->convertToWorldSpace({5, 0});
    EXPECT_NEAR(world.x, 500, 1e-3);  // (10,10) scaled is (20,20); (5,0) turned clockwise is (0,-5)
    EXPECT_NEAR(world.y, 330, 1e-3);
    const Vec2 back = inner->convertToNodeSpace(world);
    EXPECT_NEAR(back.x, 5, 1e-3);
    EXPECT_NEAR(back.y, 0, 1e-3);
}

// Only n is added and removed, but the checks look at its child: entering and leaving must pass
// down through a subtree that was put together off the stage.
TEST_F(NodeTree, AddingToTheRunningStageEntersAndRemovingExits) {
    auto s = stage();
    auto n = Node::create();
    auto child = Node::create();
    n->addChild(child);
    EXPECT_FALSE(child->isRunning());
    s->addChild(n);
    EXPECT_TRUE(child->isRunning());
    n->removeFromParent();
    EXPECT_FALSE(child->isRunning());
    EXPECT_EQ(n->getParent(), nullptr);
}

// getChildByName looks one level down and so gives null for deep, while findDescendant goes
// further. The third argument of addChild is the tag.
TEST_F(NodeTree, FindsChildrenByNameAndKeepsTheirTags) {
    auto root = Node::create();
    auto a = Node::create();
    a->setName("a");
    auto deep = Node::create();
    deep->setName("deep");
    root->addChild(a, 0, 7);
    a->addChild(deep);
    EXPECT_EQ(root->getChildByName("a"), a.get());
    EXPECT_EQ(root->getChildByName("deep"), nullptr);
    EXPECT_EQ(root->findDescendant("deep"), deep.get());
    EXPECT_EQ(root->getChildByName("a")->getTag(), 7);
}

}  // namespace

namespace {

// The tree's order against a plain model: every child kept in a list sorted by (z, arrival)
// on each change. Adds at the front, the back and between, z changes and removals from both
// ends and the middle, in a seeded random mix, so the storage's room at either end is used up,
// grown and reused.
TEST_F(NodeTree, ChildrenStayInDrawingOrderThroughAnyMixOfChanges) {
    struct Entry {
        int z;
        int arrival;
        Node* node;
    };
    auto parent = Node::create();
    // Holds each node made, so the raw pointers in the model, and gone below, stay valid after the
    // parent has let go.
    std::vector<Node::Ptr> owned;
    std::vector<Entry> model;
    int arrivals = 0;
    std::uint32_t seed = 12345;
    // The fixed seed makes each run the same, so a failing step can be repeated. Unsigned
    // arithmetic wraps at 32 bits, and the shift drops the low bits, which repeat soonest in a
    // generator of this kind. n must not be 0.
    const auto next = [&seed](std::uint32_t n) {
        seed = seed * 1664525u + 1013904223u;
        return (seed >> 8) % n;
    };
    const auto sortModel = [&] {
        std::sort(model.begin(), model.end(), [](const Entry& a, const Entry& b) {
            return a.z != b.z ? a.z < b.z : a.arrival < b.arrival;
        });
    };
    for (int step = 0; step < 3000; ++step) {
        const std::uint32_t what = next(10);
        // An empty model leads to an add whatever was drawn, so the branches below never meet
        // size() - 1 or a remainder by size() with a size of 0.
        if (model.empty() || what < 5) {
            // Falling, rising and repeated z values in turn.
            const int z = what % 3 == 0 ? -step : what % 3 == 1 ? step : static_cast<int>(next(4));
            auto n = Node::create();
            parent->addChild(n, z);
            owned.push_back(n);
            model.push_back({z, arrivals++, n.get()});
            sortModel();
        } else if (what < 8) {
            // Oldest first, newest first or any.
            const std::size_t i = what == 5   ? 0
                                  : what == 6 ? model.size() - 1
                                              : next(static_cast<std::uint32_t>(model.size()));
            // The model is kept sorted, so i is a place in the drawing order: 0 is the front and
            // size() - 1 the back.
            Node* gone = model[i].node;
            parent->removeChild(gone);
            EXPECT_EQ(gone->getParent(), nullptr);
            model.erase(model.begin() + static_cast<std::ptrdiff_t>(i));
        } else {
            auto& e = model[next(static_cast<std::uint32_t>(model.size()))];
            e.z = static_cast<int>(next(5)) - 2;
            // A z change counts as a new arrival: the node goes behind the others of that z, even
            // when the value drawn is the one it had. With only -2 to 2 to draw from, such ties
            // are common.
            e.arrival = arrivals++;
            e.node->setLocalZOrder(e.z);
            sortModel();
        }
        const auto kids = parent->getChildren();
        // The sizes must match before the loop, which indexes the model by the parent's count.
        ASSERT_EQ(kids.size(), model.size()) << "step " << step;
        for (std::size_t i = 0; i < kids.size(); ++i)
            ASSERT_EQ(kids[i].get(), model[i].node) << "step " << step << ", child " << i;
    }
    // A child taken out is let go: only the test's own handle holds it.
    Node* first = parent->getChildren().front().get();
    parent->removeChild(first);
    // Taken by reference, because a copy of the handle would itself raise the count to 2.
    for (const auto& n : owned) {
        if (n.get() == first) {
            EXPECT_EQ(n.use_count(), 1);
        }
    }
}

// removeChild finds a child by its place in the order; these are not children at that place.
TEST_F(NodeTree, RemovingANodeThatIsNotAChildChangesNothing) {
    auto parent = Node::create(), other = Node::create();
    auto a = Node::create(), b = Node::create(), stranger = Node::create();
    parent->addChild(a, 1);
    parent->addChild(b, 2);
    other->addChild(stranger, 1);
    // stranger has the same z as a but sits under another parent, so a search by place alone could
    // hit a. other has no parent, and parent is not its own child.
    for (Node* n : {stranger.get(), other.get(), static_cast<Node*>(nullptr), parent.get()}) {
        parent->removeChild(n);
        ASSERT_EQ(parent->getChildren().size(), 2u);
    }
    EXPECT_EQ(stranger->getParent(), other.get());
}

// A child that removes itself again while it leaves the stage is already out: nothing else goes.
class LeavesAgainOnExit : public Node {
  public:
    // Called in the middle of the parent's removeChild, and calls back into the removal. The base
    // class goes first, so the second removal starts after the ordinary exit is done.
    void onExit() override {
        Node::onExit();
        removeFromParent();
    }
};

// The parent is on the stage so that taking the child out calls onExit. All three children share z
// 0, so after is the one that moves up into the free place, where a second removal by place would
// find it.
TEST_F(NodeTree, AChildRemovingItselfWhileItLeavesTakesNoSiblingWithIt) {
    auto s = stage();
    auto parent = Node::create();
    s->addChild(parent);
    auto before = Node::create(), after = Node::create();
    // Made with make_shared because Node::create would give a plain Node. This handle also keeps
    // the node alive while it removes itself inside its own onExit.
    auto leaving = std::make_shared<LeavesAgainOnExit>();
    parent->addChild(before, 0);
    parent->addChild(leaving, 0);
    parent->addChild(after, 0);
    parent->removeChild(leaving.get());
    ASSERT_EQ(parent->getChildren().size(), 2u);
    EXPECT_EQ(parent->getChildren()[0].get(), before.get());
    EXPECT_EQ(parent->getChildren()[1].get(), after.get());
}

}  // namespace
