#include "engine/platform/Platform.h"

namespace engine {

Platform& platform() {
    static Platform p;
    return p;
}

void resetPlatform() {
    platform() = Platform{};
}

}  // namespace engine
