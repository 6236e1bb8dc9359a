// The four level scenes by number (1 to 4); any other number gives nothing.
#pragma once

#include <memory>

namespace engine {
class Scene;
}

std::shared_ptr<engine::Scene> createLevelScene(int level);
