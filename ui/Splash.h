// The loading screen: plays its animation for 3.5 s with touches locked, then hands over to
// the main menu.
#pragma once

#include <memory>

#include "base/Music.h"
#include "engine/scene/Scene.h"

namespace engine {
class Timeline;
}

class Splash : public engine::Layer {
  public:
    static std::shared_ptr<engine::Scene> createScene();
    static std::shared_ptr<Splash> create();
    bool init() override;
    void showLoading();
    void makeLoad();

  private:
    Music music_;
    engine::Node* loadingNode_ = nullptr;
    std::shared_ptr<engine::Timeline> loadingTimeline_;
};
