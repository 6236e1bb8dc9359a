// Turns a node tree into the flat list a backend draws: each node with its world transform
// and cascaded opacity, in drawing order, then ordered by global z. Knows no renderer.
#pragma once

#include <cstdint>
#include <utility>
#include <vector>

#include "engine/core/Geometry.h"

namespace engine {

class Canvas;
class Node;

struct DrawItem {
    const Node* node = nullptr;
    AffineTransform world;  // node space to design space
    float opacity = 1.f;    // 0..1, the node's own times its parents'
    float globalZ = 0.f;
};

// Clears `out`, then appends every shown node under (and including) `root`: for each node its
// children of local z < 0, the node itself, then its other children. An invisible node hides
// its whole subtree. The list is then stable-sorted by global z, so nodes of equal global z
// keep the tree order. Reusing `out` across frames avoids allocating.
void collectDrawList(const Node& root, std::vector<DrawItem>& out);

// A scene's draw list kept from frame to frame. It is made afresh when a node is added, taken
// away, shown, hidden or reordered, when the root changes, or when more nodes changed than the
// scene graph lists; otherwise only the items of nodes whose look changed, and of their
// subtrees, are made again (the same products as collectDrawList), and those are named, so a
// backend can redraw only them. Nodes that draw from something outside themselves (a progress
// bar's picture) are named every frame.
class DrawCache {
  public:
    // True when the list was made afresh: every item is new.
    bool update(const Node& root);
    const std::vector<DrawItem>& items() const { return items_; }
    // After an update that was not afresh: the changed items' indexes, rising.
    const std::vector<std::size_t>& changed() const { return changed_; }
    // The next update makes the list afresh.
    void invalidate() { root_ = nullptr; }

  private:
    void rebuild(const Node& root);
    void remake(const Node& node, const AffineTransform& parentWorld, float parentOpacity);

    // The item of a drawn node; none for a node that is not drawn (which may be gone: the
    // pointer is only compared).
    const std::size_t* slotOf(const Node* node) const;

    const Node* root_ = nullptr;
    std::uint64_t orderVersion_ = 0, shownVersion_ = 0;
    std::vector<DrawItem> items_;
    // (node, item) sorted by node: a frame's few lookups read one small block.
    std::vector<std::pair<const Node*, std::size_t>> slots_;
    std::vector<std::size_t> changed_, alwaysRedrawn_;
    std::vector<char> named_;  // per item: in changed_ already
};

// Asks each item's node to draw itself, in list order.
void drawList(const std::vector<DrawItem>& items, Canvas& canvas);

}  // namespace engine
