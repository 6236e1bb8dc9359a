// What a family can switch for its child, beyond the game as it ships headless: a parents'
// gate before anything that leaves the game, asking before an unfinished room is left, and
// guidance when the child is stuck. The program's top sets them once at start.
#pragma once

namespace game {

struct FamilySettings {
    bool parentalGate = false;
    bool askBeforeLeaving = false;
    bool guidance = false;
};

FamilySettings& familySettings();

}  // namespace game
