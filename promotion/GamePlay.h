// The more-games page laid over a screen: up to eleven downloaded pictures that open their
// store links, two arrows between pages and a close button. Despite its name, a layer.
#pragma once

#include <array>
#include <memory>

#include "engine/events/Events.h"
#include "engine/scene/Scene.h"

namespace engine {
class Sprite;
class Timeline;
}  // namespace engine

class GamePlay : public engine::Layer {
  public:
    static constexpr int kSlots = 11;

    // Both numbers are ignored; every caller passes (1, 2).
    static std::shared_ptr<GamePlay> scene(int a, int b);
    static std::shared_ptr<GamePlay> create();
    bool init() override;
    void onEnter() override;

  private:
    void onTouchesBegan(const std::vector<engine::Touch>& touches);
    void onTouchesMoved(const std::vector<engine::Touch>& touches);

    std::shared_ptr<engine::TouchAllAtOnceListener> listener_;
    engine::Node* root_ = nullptr;
    std::shared_ptr<engine::Timeline> timeline_;
    engine::Node* crossbtn_ = nullptr;
    engine::Node* nextbtn_ = nullptr;
    engine::Node* backbtn_ = nullptr;
    std::array<engine::Node*, kSlots> slots_{};
    bool downloaded_ = false;
    engine::Vec2 touchPoint_;
};
