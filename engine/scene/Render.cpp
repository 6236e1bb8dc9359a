// Walks the tree once per frame; no allocation once `out` has grown to the scene's size.
#include "engine/scene/Render.h"

#include <algorithm>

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
        slots_[items_[i].node] = i;
        if (dynamic_cast<const ProgressBar*>(items_[i].node)) alwaysRedrawn_.push_back(i);
    }
    named_.assign(items_.size(), 0);
}

// The same products, in the same order, as visit(): the results are equal to the bit.
void DrawCache::remake(const Node& node, const AffineTransform& parentWorld, float parentOpacity) {
    if (!node.isVisible()) return;
    const auto slot = slots_.find(&node);
    if (slot == slots_.end()) return;
    DrawItem& item = items_[slot->second];
    item.world = parentWorld * node.nodeToParentTransform();
    item.opacity = parentOpacity * (static_cast<float>(node.getOpacity()) / 255.f);
    if (!named_[slot->second]) {
        named_[slot->second] = 1;
        changed_.push_back(slot->second);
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
            const auto slot = slots_.find(n);
            if (slot == slots_.end()) continue;
            // A changed ancestor remakes this node's item with its own.
            bool covered = false;
            for (const Node* p = n->getParent(); p && !covered; p = p->getParent())
                covered = p->lookEpoch_ == g.lookEpoch;
            if (covered) continue;
            const Node* parent = n->getParent();
            if (!parent) {
                remake(*n, AffineTransform::identity(), 1.f);
            } else {
                const DrawItem& above = items_[slots_.at(parent)];
                remake(*n, above.world, above.opacity);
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
