// The draw list kept from frame to frame: after each change it equals the list made afresh,
// bit for bit, and it names the items made again (or says it was made afresh).
#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <functional>
#include <string>
#include <vector>

#include "engine/core/Context.h"
#include "engine/scene/Node.h"
#include "engine/scene/ProgressBar.h"
#include "engine/scene/Render.h"
#include "engine/scene/Sprite.h"
#include "support/DrawListDiff.h"
#include "support/EngineFixture.h"

using engine::DrawCache;
using engine::DrawItem;
using engine::Node;

namespace {

// A small tree, built anew for each case. picture is a child of leg and also what the bar is made
// from. The names must stay unique, as the nodes are looked up by them.
struct Tree {
    std::shared_ptr<Node> root = Node::create();
    std::shared_ptr<Node> arm = Node::create(), hand = Node::create(), leg = Node::create();
    std::shared_ptr<Node> stray = Node::create();  // never added: not drawn
    std::shared_ptr<engine::Sprite> picture = engine::Sprite::create();
    std::shared_ptr<engine::ProgressBar> bar = engine::ProgressBar::create(picture);
    Tree() {
        root->setName("root");
        arm->setName("arm");
        hand->setName("hand");
        leg->setName("leg");
        picture->setName("picture");
        bar->setName("bar");
        root->addChild(arm);
        arm->addChild(hand, -1);
        root->addChild(leg, 2);
        leg->addChild(picture);
        root->addChild(bar);
        arm->setPosition(10.f, 20.f);
        hand->setRotation(30.f);
        leg->setScale(2.f);
    }
    // Gives the place of a node's item in the cached list. A node without an item gives
    // items.size(), which is no item's place and so cannot pass for a listed change.
    std::size_t slot(const Node* n, const DrawCache& c) const {
        const auto& items = c.items();
        for (std::size_t i = 0; i < items.size(); ++i)
            if (items[i].node == n) return i;
        return items.size();
    }
};

class ADrawCache : public test::EngineTest {};

// Each case makes the list once, changes the tree and updates again. Comparing with a list made
// from the tree as it now stands shows an item that was wrongly kept. The slots in changed() need
// their own check, since remaking too many items would still give the right list.
TEST_F(ADrawCache, KeepsTheFreshListAndNamesWhatChanged) {
    struct Case {
        const char* what;
        std::function<void(Tree&)> change;
        // What the update after the change must return. When it is true the whole list is new, so
        // remade stays empty and is not looked at.
        bool afresh;
        // The nodes whose items are made again (the progress bar's always is).
        std::vector<std::string> remade;
    };
    // Place, turn, scale, opacity, colour and texture keep the list and remake the node and
    // whatever takes the change over from it; hiding, adding, removing and z orders force a new
    // list. The case of -0 needs a comparison by bits, since -0 and +0 are equal as floats and
    // differ only in the sign bit.
    const std::vector<Case> cases = {
        {"nothing", [](Tree&) {}, false, {"bar"}},
        {"a place set again unchanged",
         [](Tree& t) { t.arm->setPosition(10.f, 20.f); },
         false,
         {"bar"}},
        {"a place", [](Tree& t) { t.arm->setPosition(11.f, 20.f); }, false, {"hand", "arm", "bar"}},
        {"-0 over +0 turns the transform's zeros",
         [](Tree& t) { t.leg->setRotation(-0.f); },
         false,
         {"leg", "picture", "bar"}},
        {"a child's turn", [](Tree& t) { t.hand->setRotation(31.f); }, false, {"hand", "bar"}},
        {"a parent's and its child's scale",
         [](Tree& t) {
             // Both changes reach hand, its own and its parent's, yet it must be named just once.
             t.hand->setScale(3.f);
             t.arm->setScale(0.5f);
         },
         false,
         {"hand", "arm", "bar"}},
        {"an opacity cascading down",
         [](Tree& t) { t.leg->setOpacity(100); },
         false,
         {"leg", "picture", "bar"}},
        {"a colour",
         [](Tree& t) {
             t.picture->setColor({1, 2, 3});
         },
         false,
         {"picture", "bar"}},
        {"a picture",
         [](Tree& t) { t.picture->setTexture("none.png"); },
         false,
         {"picture", "bar"}},
        {"the root's place",
         [](Tree& t) { t.root->setPosition(5.f, 5.f); },
         false,
         {"hand", "arm", "root", "bar", "leg", "picture"}},
        {"a node that is not drawn",
         [](Tree& t) { t.stray->setPosition(1.f, 1.f); },
         false,
         {"bar"}},
        {"a hidden node moved",
         [](Tree& t) {
             // Hidden first, so the move is made to a node that no longer belongs in the list.
             t.hand->setVisible(false);
             t.hand->setPosition(3.f, 3.f);
         },
         true,
         {}},
        {"any node hidden, drawn or not", [](Tree& t) { t.stray->setVisible(false); }, true, {}},
        {"a child added", [](Tree& t) { t.leg->addChild(Node::create()); }, true, {}},
        {"a child taken away", [](Tree& t) { t.hand->removeFromParent(); }, true, {}},
        {"a local z", [](Tree& t) { t.leg->setLocalZOrder(-5); }, true, {}},
        {"a global z", [](Tree& t) { t.picture->setGlobalZOrder(4.f); }, true, {}},
        {"more changes than are listed",
         [](Tree& t) {
             std::vector<std::shared_ptr<Node>> many;
             // The <= makes one node more than kMaxLookChanges, and each of them is moved, so the
             // room for listed changes runs out. None is in the tree: changes to nodes that are
             // not drawn use up that room too.
             for (std::size_t i = 0; i <= engine::detail::SceneGraphState::kMaxLookChanges; ++i)
                 many.push_back(Node::create());
             for (auto& n : many) n->setPosition(1.f, 2.f);
         },
         true,
         {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Tree t;
        DrawCache cache;
        // With no earlier list to keep, the first update must start afresh. It also takes in the
        // changes made while the tree was built, which would otherwise count with the case's own.
        ASSERT_TRUE(cache.update(*t.root));
        ASSERT_EQ(test::drawListDifference(cache.items(), *t.root), "");
        c.change(t);
        EXPECT_EQ(cache.update(*t.root), c.afresh);
        EXPECT_EQ(test::drawListDifference(cache.items(), *t.root), "");
        if (c.afresh) continue;
        std::vector<std::size_t> expected;
        for (const std::string& name : c.remade) {
            // The root is handled apart, as it is not one of its own descendants.
            const Node* n = name == "root" ? t.root.get() : t.root->findDescendant(name);
            ASSERT_NE(n, nullptr) << name;
            expected.push_back(t.slot(n, cache));
        }
        // The names in remade follow no set order, while changed() is expected to list its slots
        // in ascending order.
        std::sort(expected.begin(), expected.end());
        EXPECT_EQ(cache.changed(), expected);
        // Read once: the next frame names only the bar again.
        EXPECT_FALSE(cache.update(*t.root));
        EXPECT_EQ(cache.changed(), std::vector<std::size_t>{t.slot(t.bar.get(), cache)});
    }
}

// The false in the middle matters: it shows that the true before it came from the change of root,
// and the true after it from invalidate().
TEST_F(ADrawCache, StartsAfreshForAnotherRootOrWhenToldTo) {
    Tree one, two;
    DrawCache cache;
    EXPECT_TRUE(cache.update(*one.root));
    EXPECT_TRUE(cache.update(*two.root));
    EXPECT_EQ(test::drawListDifference(cache.items(), *two.root), "");
    EXPECT_FALSE(cache.update(*two.root));
    cache.invalidate();
    EXPECT_TRUE(cache.update(*two.root));
}

}  // namespace
