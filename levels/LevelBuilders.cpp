/*
 * Fills table rows by assigning over the row types' defaults, so a field that a call doesn't set
 * keeps its default until the level changes it. rubTool builds on dropTool, and familiesFirst on
 * withoutPresses. The order helpers return new lists and leave the given one as it was.
 */
#include "levels/LevelBuilders.h"

#include <algorithm>
#include <iterator>
#include <utility>

ToolSpec dropTool(std::string node, std::string target, int heldFrame, engine::Vec2 hint,
                  engine::Vec2 home, std::string attention) {
    ToolSpec t;
    t.node = std::move(node);
    t.target = std::move(target);
    t.heldFrame = heldFrame;
    t.hint = hint;
    t.home = home;
    t.guard = home;
    t.attention = std::move(attention);
    return t;
}

ToolSpec rubTool(std::string node, std::string dirt, int heldFrame, engine::Vec2 hint,
                 engine::Vec2 home, std::string attention, std::string particle,
                 std::string rubSound, float hideThreshold) {
    ToolSpec t =
        dropTool(std::move(node), std::move(dirt), heldFrame, hint, home, std::move(attention));
    t.kind = ToolKind::Rub;
    t.particle = std::move(particle);
    t.rubSound = std::move(rubSound);
    // Reads the row's own target because `dirt` was moved from in the dropTool call above.
    t.changes = {fades(t.target)};
    t.hideThreshold = hideThreshold;
    return t;
}

FamilySpec itemFamily(std::vector<std::string> items, std::vector<std::string> targets,
                      std::vector<int> heldFrames, std::vector<engine::Vec2> hints,
                      std::string animPrefix, std::string dropSound) {
    FamilySpec f;
    f.items = std::move(items);
    f.targets = std::move(targets);
    f.heldFrames = std::move(heldFrames);
    f.hints = std::move(hints);
    // "item" becomes "itemAni" and "itemMove"; the item number is added when an animation is
    // played.
    f.attentionPrefix = animPrefix + "Ani";
    f.movePrefix = animPrefix + "Move";
    f.dropSound = std::move(dropSound);
    return f;
}

std::vector<Thing> withoutPresses(const std::vector<Thing>& order) {
    std::vector<Thing> kept;
    std::copy_if(order.begin(), order.end(), std::back_inserter(kept),
                 [](const Thing& t) { return t.kind != Thing::Kind::Press; });
    return kept;
}

std::vector<Thing> familiesFirst(const std::vector<Thing>& order) {
    std::vector<Thing> sorted = withoutPresses(order);
    // Stable, so tool 0, family 1, family 0 becomes family 1, family 0, tool 0; a plain partition
    // could swap the two families.
    std::stable_partition(sorted.begin(), sorted.end(),
                          [](const Thing& t) { return t.kind == Thing::Kind::Family; });
    return sorted;
}
