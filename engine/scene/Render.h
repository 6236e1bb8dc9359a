// Turns a node tree into the flat list a backend draws: each node with its world transform
// and cascaded opacity, in drawing order, then ordered by global z. Knows no renderer.
#pragma once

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

// Asks each item's node to draw itself, in list order.
void drawList(const std::vector<DrawItem>& items, Canvas& canvas);

}  // namespace engine
