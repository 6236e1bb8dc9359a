#include "levels/LevelBuilders.h"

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
    f.attentionPrefix = animPrefix + "Ani";
    f.movePrefix = animPrefix + "Move";
    f.dropSound = std::move(dropSound);
    return f;
}
