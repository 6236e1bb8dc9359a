/*
 * Reaches the context's ports by reference, so a reset replaces them in place.
 */
#include "engine/platform/Platform.h"

#include "engine/core/Context.h"

namespace engine {

Platform& platform() {
    return context().ports();
}

void resetPlatform() {
    platform() = Platform{};
}

}  // namespace engine
