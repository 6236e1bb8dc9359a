/*
 * Keeps one shared settings object, built at first use with its switches off.
 */
#include "base/FamilySettings.h"

namespace game {

FamilySettings& familySettings() {
    static FamilySettings settings;
    return settings;
}

}  // namespace game
