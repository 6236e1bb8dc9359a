// Walks the tree once per frame; no allocation once `out` has grown to the scene's size.
#include "engine/scene/Render.h"

#include <algorithm>
#include <functional>

#include "engine/core/Context.h"
#include "engine/scene/Node.h"
#include "engine/scene/ProgressBar.h"

namespace engine {
namespace {

void visit(const Node& node, const AffineTransform& parentWorld, float parentOpacity,
           std::vector<DrawItem>& out) {
    if (!node.isVisible()) return;
    const AffineTransform world = parentWorld * node.nodeToParentTransform();
    const float opacity = parentOpacity * (static_cast<float>(node.getOpacity()) / 255.f);
    const auto& children = node.getChildren();
    std::size_t i = 0;
    // Children are kept sorted by local z, so the ones behind the node come first.
    for (; i < children.size() && children[i]->getLocalZOrder() < 0; ++i)
        visit(*children[i], world, opacity, out);
    out.push_back({&node, world, opacity, node.getGlobalZOrder()});
    for (; i < children.size(); ++i) visit(*children[i], world, opacity, out);
}

}  // namespace

void collectDrawList(const Node& root, std::vector<DrawItem>& out) {
    out.clear();
    const AffineTransform parentWorld =
        root.getParent() ? root.getParent()->nodeToWorldTransform() : AffineTransform::identity();
    visit(root, parentWorld, 1.f, out);
    const auto byZ = [](const DrawItem& a, const DrawItem& b) { return a.globalZ < b.globalZ; };
    if (!std::is_sorted(out.begin(), out.end(), byZ)) std::stable_sort(out.begin(), out.end(), byZ);
}

void DrawCache::rebuild(const Node& root) {
    collectDrawList(root, items_);
    slots_.clear();
    alwaysRedrawn_.clear();
    for (std::size_t i = 0; i < items_.size(); ++i) {
        slots_.emplace_back(items_[i].node, i);
        if (dynamic_cast<const ProgressBar*>(items_[i].node)) alwaysRedrawn_.push_back(i);
    }
    std::sort(slots_.begin(), slots_.end(), [](const auto& a, const auto& b) {
        return std::less<const Node*>{}(a.first, b.first);
    });
    named_.assign(items_.size(), 0);
}

const std::size_t* DrawCache::slotOf(const Node* node) const {
    const auto at = std::lower_bound(
        slots_.begin(), slots_.end(), node,
        [](const auto& slot, const Node* n) { return std::less<const Node*>{}(slot.first, n); });
    return at != slots_.end() && at->first == node ? &at->second : nullptr;
}

// The same products, in the same order, as visit(): the results are equal to the bit.
void DrawCache::remake(const Node& node, const AffineTransform& parentWorld, float parentOpacity) {
    if (!node.isVisible()) return;
    const std::size_t* slot = slotOf(&node);
    if (!slot) return;
    DrawItem& item = items_[*slot];
    item.world = parentWorld * node.nodeToParentTransform();
    item.opacity = parentOpacity * (static_cast<float>(node.getOpacity()) / 255.f);
    if (!named_[*slot]) {
        named_[*slot] = 1;
        changed_.push_back(*slot);
    }
    for (const auto& child : node.getChildren()) remake(*child, item.world, item.opacity);
}

bool DrawCache::update(const Node& root) {
    detail::SceneGraphState& g = context().sceneGraph;
    changed_.clear();
    const bool afresh = &root != root_ || root.getParent() || g.lookChangesOverflow ||
                        g.drawingOrderVersion != orderVersion_ || g.shownVersion != shownVersion_;
    if (afresh) {
        rebuild(root);
        root_ = &root;
        orderVersion_ = g.drawingOrderVersion;
        shownVersion_ = g.shownVersion;
    } else {
        // With the tree's shape unchanged, every drawn node is alive and in slots_; a listed
        // node that is not there is not drawn, and may be gone: it is only looked up.
        for (Node* n : g.lookChanges) {
            if (!slotOf(n)) continue;
            // A changed ancestor remakes this node's item with its own.
            bool covered = false;
            for (const Node* p = n->getParent(); p && !covered; p = p->getParent())
                covered = p->lookEpoch_ == g.lookEpoch;
            if (covered) continue;
            const Node* parent = n->getParent();
            if (!parent) {
                remake(*n, AffineTransform::identity(), 1.f);
            } else if (const std::size_t* above = slotOf(parent)) {
                // A drawn node's parent is drawn.
                remake(*n, items_[*above].world, items_[*above].opacity);
            }
        }
        for (std::size_t i : alwaysRedrawn_)
            if (!named_[i]) changed_.push_back(i);
        std::sort(changed_.begin(), changed_.end());
        for (std::size_t i : changed_) named_[i] = 0;
    }
    g.lookChanges.clear();
    g.lookChangesOverflow = false;
    ++g.lookEpoch;
    return afresh;
}

void drawList(const std::vector<DrawItem>& items, Canvas& canvas) {
    for (const DrawItem& item : items) item.node->draw(canvas, item.world, item.opacity);
}

}  // namespace engine
