// The draw list: tree order with local z, global z over it, opacity cascade, hidden subtrees.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/scene/Canvas.h"
#include "engine/scene/Node.h"
#include "engine/scene/Render.h"

using engine::AffineTransform;
using engine::Color3B;
using engine::Node;
using engine::Rect;
using engine::Vec2;

namespace {

// Draws one 10 x 10 image named after itself.
class Marker : public Node {
  public:
    static std::shared_ptr<Marker> create(std::string name) {
        auto m = std::make_shared<Marker>();
        m->setName(std::move(name));
        return m;
    }
    // World transform and opacity are passed on just as they were received, so the recording shows
    // what the draw list worked out. The quad starts at (0, 0), which makes its recorded origin
    // the translation of `world`. No texture is needed, since the recording canvas ignores it.
    void draw(engine::Canvas& canvas, const AffineTransform& world, float opacity) const override {
        canvas.drawImage(nullptr, getName(), world, {0.f, 0.f, 10.f, 10.f}, {0.f, 0.f, 1.f, 1.f},
                         getColor(), opacity);
    }
};

struct Drawn {
    std::string name;
    float opacity;
    Vec2 origin;  // the quad's local origin in design space
};

// Stands in for a drawing backend and keeps the calls in the order they arrive, which is what the
// order tests compare. Each local origin is mapped through the world transform at once, so
// positions can be checked without keeping the transform.
class RecordingCanvas : public engine::Canvas {
  public:
    void drawImage(const engine::Texture*, const std::string& name, const AffineTransform& world,
                   const Rect& local, const Rect&, Color3B, float opacity) override {
        drawn.push_back({name, opacity, world.apply(local.origin)});
    }
    void drawRect(const AffineTransform& world, const Rect& local, Color3B,
                  float opacity) override {
        drawn.push_back({"rect", opacity, world.apply(local.origin)});
    }
    std::vector<std::string> names() const {
        std::vector<std::string> out;
        for (const auto& d : drawn) out.push_back(d.name);
        return out;
    }
    std::vector<Drawn> drawn;
};

class DrawList : public ::testing::Test {
  protected:
    // The returned canvas is the fixture's own and is cleared by the next call, so a reference to
    // an earlier result does not outlive a second draw. `items_` is not cleared here: tests that
    // draw more than once rely on collectDrawList to start the list afresh.
    RecordingCanvas& draw(const Node& root) {
        engine::collectDrawList(root, items_);
        canvas_.drawn.clear();
        engine::drawList(items_, canvas_);
        return canvas_;
    }
    // The returned pointer is often a temporary on which one setter is chained, so the tests count
    // on the parent to keep the child alive until it is drawn.
    std::shared_ptr<Marker> add(Node& parent, const char* name, int z = 0) {
        auto m = Marker::create(name);
        parent.addChild(m, z);
        return m;
    }
    std::vector<engine::DrawItem> items_;
    RecordingCanvas canvas_;
};

using Names = std::vector<std::string>;

TEST_F(DrawList, NegativeLocalZIsDrawnBeforeItsParentThenTheRestInZOrder) {
    auto root = Marker::create("root");
    add(*root, "c");  // z 0, first arrival
    auto b = add(*root, "b", -1);
    add(*root, "d", 2);
    add(*root, "e", -5);
    add(*root, "c2");  // z 0, after c
    add(*b, "b-front", 1);
    add(*b, "b-back", -1);
    // The root's children sort to e (-5), b (-1), c and c2 (0), d (2), and the root itself comes
    // after the negative ones. The same rule applies inside b, which gives b-back, b, b-front in
    // b's place.
    EXPECT_EQ(draw(*root).names(), (Names{"e", "b-back", "b", "b-front", "root", "c", "c2", "d"}));
}

TEST_F(DrawList, GlobalZReordersAcrossTheTreeAndKeepsTreeOrderWithinEqualZ) {
    auto root = Marker::create("root");
    auto a = add(*root, "a");
    add(*a, "deep")->setGlobalZOrder(5.f);
    add(*a, "same2", -1)->setGlobalZOrder(2.f);  // before "a" in the tree, so before same1
    add(*root, "behind")->setGlobalZOrder(-1.f);
    add(*root, "same1")->setGlobalZOrder(2.f);
    // Tree order alone would be root, same2, a, deep, behind, same1. Sorting that by global z
    // gives behind at -1, root and a at 0, same2 and same1 at 2, then deep at 5, with ties left in
    // tree order.
    EXPECT_EQ(draw(*root).names(), (Names{"behind", "root", "a", "same2", "same1", "deep"}));
}

// Opacities are given as bytes and expected as a fraction, the product of the three divided by 255
// each. For 255, 128, 128 that is 1 x 0.50196 x 0.50196, about 0.2520.
struct CascadeCase {
    const char* what;
    std::uint8_t parent, child, grandchild;
    float expected;  // the grandchild's drawing opacity
};

class OpacityCascade : public DrawList, public ::testing::WithParamInterface<CascadeCase> {};

TEST_P(OpacityCascade, MultipliesDownTheTree) {
    const CascadeCase& c = GetParam();
    auto root = Marker::create("root");
    root->setOpacity(c.parent);
    auto child = add(*root, "child");
    child->setOpacity(c.child);
    add(*child, "grandchild")->setOpacity(c.grandchild);
    const auto& drawn = draw(*root).drawn;
    // A node with opacity 0 is still in the list, unlike an invisible one, so all cases record
    // three entries. With equal z they come in the order root, child, grandchild.
    ASSERT_EQ(drawn.size(), 3u) << c.what;
    EXPECT_NEAR(drawn[0].opacity, c.parent / 255.f, 1e-4) << c.what;
    EXPECT_NEAR(drawn[2].opacity, c.expected, 1e-3) << c.what;
}

INSTANTIATE_TEST_SUITE_P(
    Cases, OpacityCascade,
    ::testing::Values(CascadeCase{"all opaque", 255, 255, 255, 1.f},
                      CascadeCase{"half of half of half", 255, 128, 128, 0.2520f},
                      CascadeCase{"a faded parent dims all below", 51, 255, 255, 0.2f},
                      CascadeCase{"a transparent middle hides the rest", 255, 0, 255, 0.f},
                      CascadeCase{"only the leaf faded", 255, 255, 102, 0.4f}));

TEST_F(DrawList, AnInvisibleNodeHidesItsWholeSubtreeWhateverItsChildrenSay) {
    auto root = Marker::create("root");
    auto hidden = add(*root, "hidden");
    hidden->setVisible(false);
    add(*hidden, "child-behind", -1);
    // A global z lifts a node out of its parent's place in the order, but it must not lift it out
    // of a hidden parent.
    add(*hidden, "child-on-top")->setGlobalZOrder(10.f);
    add(*root, "shown");
    EXPECT_EQ(draw(*root).names(), (Names{"root", "shown"}));

    hidden->setVisible(true);
    EXPECT_EQ(draw(*root).names(),
              (Names{"root", "child-behind", "hidden", "shown", "child-on-top"}));

    root->setVisible(false);
    EXPECT_TRUE(draw(*root).drawn.empty());
}

TEST_F(DrawList, WorldTransformsCombineWithTheParents) {
    auto root = Marker::create("root");
    root->setPosition(100.f, 50.f);
    root->setScale(2.f);
    auto child = add(*root, "child");
    child->setPosition(10.f, 20.f);
    child->setRotation(90.f);  // clockwise: the child's x axis points down
    auto leaf = add(*child, "leaf");
    leaf->setPosition(5.f, 0.f);
    const auto& drawn = draw(*root).drawn;
    ASSERT_EQ(drawn.size(), 3u);
    EXPECT_EQ(drawn[0].origin, Vec2(100.f, 50.f));
    // The parent's scale applies to the child's offset: 100 + 2 x 10 = 120 and 50 + 2 x 20 = 90.
    EXPECT_EQ(drawn[1].origin, Vec2(120.f, 90.f));
    // The leaf's (5, 0) turns clockwise into (0, -5), y pointing up, and doubles to (0, -10),
    // which takes it from (120, 90) to (120, 80). The rotation is not exact in floats, hence the
    // tolerance.
    EXPECT_NEAR(drawn[2].origin.x, 120.f, 1e-3);
    EXPECT_NEAR(drawn[2].origin.y, 80.f, 1e-3);
}

TEST_F(DrawList, ASubtreeRootStartsFromItsParentsPlaceInTheWorld) {
    auto root = Marker::create("root");
    root->setPosition(300.f, 200.f);
    auto child = add(*root, "child");
    child->setPosition(1.f, 2.f);
    // Drawing starts at the child, so its parent is not drawn, yet the parent's position still
    // counts: 300 + 1 and 200 + 2.
    const auto& drawn = draw(*child).drawn;
    ASSERT_EQ(drawn.size(), 1u);
    EXPECT_EQ(drawn[0].origin, Vec2(301.f, 202.f));
}

}  // namespace
