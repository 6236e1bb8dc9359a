// Walks the tree once per frame; no allocation once `out` has grown to the scene's size.
#include "engine/scene/Render.h"

#include <algorithm>

#include "engine/scene/Node.h"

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

void drawList(const std::vector<DrawItem>& items, Canvas& canvas) {
    for (const DrawItem& item : items) item.node->draw(canvas, item.world, item.opacity);
}

}  // namespace engine
