// The sound helper of level selection and the levels, extended with the interstitial
// loading overlay: a cover picture and a bar that fills while the host loads slot 2.
#pragma once

#include <memory>

#include "base/Music.h"
#include "engine/core/Geometry.h"

namespace engine {
class Menu;
class ProgressBar;
class Sprite;
}  // namespace engine

class loadAd : public Music {
  public:
    void loadInterAd(engine::Node* layer, engine::Menu* menu);
    void showImage();

  private:
    engine::Node* layer_ = nullptr;
    engine::Menu* menu_ = nullptr;
    engine::Sprite* overlay_ = nullptr;
    engine::Sprite* strip_ = nullptr;
    engine::Vec2 barPosition_;
    engine::ProgressBar* bar_ = nullptr;
};
