// The privacy-policy popup: the maker's privacy page in a web view over a panel, with a
// close button that writes "privacyload" for the main menu's poll. Its parts are named
// "panel", "backdrop" and "close", so scripts and tests can find them.
#pragma once

#include <memory>

#include "base/Music.h"
#include "engine/events/Events.h"
#include "engine/scene/Scene.h"

namespace engine {
class Menu;
class Sprite;
class WebView;
}  // namespace engine

class qoAppsPolicy : public engine::Layer {
  public:
    static std::shared_ptr<qoAppsPolicy> createqoAppsPolicy(engine::Menu* menu,
                                                            engine::Node* layer);
    static std::shared_ptr<qoAppsPolicy> create(engine::Menu* menu, engine::Node* layer);
    qoAppsPolicy();
    ~qoAppsPolicy() override;
    using engine::Layer::init;  // the plain init() stays visible beside this one
    bool init(engine::Menu* menu, engine::Node* layer);
    void showpolicyBg();
    void onEnter() override;

  private:
    bool onTouchBegan(engine::Touch& touch);

    Music music_;
    std::shared_ptr<engine::TouchOneByOneListener> listener_;
    engine::Node* parentLayer_ = nullptr;
    engine::Sprite* panel_ = nullptr;
    engine::Sprite* backdrop_ = nullptr;
    engine::Sprite* close_ = nullptr;
    std::unique_ptr<engine::WebView> webView_;
};
