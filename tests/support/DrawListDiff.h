// What a kept draw list and the one made afresh from the same tree differ in, for tests.
#pragma once

#include <cstring>
#include <iterator>
#include <string>
#include <vector>

#include "engine/scene/Node.h"
#include "engine/scene/Render.h"

namespace test {

inline bool sameBits(float a, float b) {
    return std::memcmp(&a, &b, sizeof a) == 0;
}

// Empty when the kept list is the fresh one; else what differs first.
inline std::string drawListDifference(const std::vector<engine::DrawItem>& kept,
                                      const engine::Node& root) {
    std::vector<engine::DrawItem> fresh;
    engine::collectDrawList(root, fresh);
    if (kept.size() != fresh.size())
        return "items " + std::to_string(kept.size()) + " vs " + std::to_string(fresh.size());
    for (std::size_t i = 0; i < kept.size(); ++i) {
        const engine::DrawItem& a = kept[i];
        const engine::DrawItem& b = fresh[i];
        const float ka[] = {a.world.a,  a.world.b,  a.world.c, a.world.d,
                            a.world.tx, a.world.ty, a.opacity, a.globalZ};
        const float kb[] = {b.world.a,  b.world.b,  b.world.c, b.world.d,
                            b.world.tx, b.world.ty, b.opacity, b.globalZ};
        bool same = a.node == b.node;
        for (std::size_t k = 0; k < std::size(ka); ++k) same = same && sameBits(ka[k], kb[k]);
        if (!same) return "item " + std::to_string(i) + " (" + b.node->getName() + ")";
    }
    return {};
}

}  // namespace test
