// Tappable image items grouped in a menu: an item's handler runs when a touch that began on
// it ends on it. A disabled or hidden menu takes no touches. A menu covers the stage and
// listens through the stage's dispatcher while it is on stage.
#pragma once

#include <functional>
#include <memory>
#include <string_view>
#include <vector>

#include "engine/scene/Sprite.h"

namespace engine {

class EventDispatcher;
class TouchOneByOneListener;

class MenuItemSprite : public Node {
  public:
    using Handler = std::function<void(MenuItemSprite*)>;
    static std::shared_ptr<MenuItemSprite> create(std::shared_ptr<Sprite> normal,
                                                  std::shared_ptr<Sprite> pressed, Handler handler);
    static std::shared_ptr<MenuItemSprite> createWithImages(std::string_view normal,
                                                            std::string_view pressed,
                                                            Handler handler);
    MenuItemSprite();

    void setNormalImage(std::shared_ptr<Sprite> s);
    void setSelectedImage(std::shared_ptr<Sprite> s);
    Sprite* getNormalImage() const { return normal_.get(); }
    void setEnabled(bool e) { enabled_ = e; }
    bool isEnabled() const { return enabled_; }
    void setSelected(bool s);
    void activate();

  private:
    std::shared_ptr<Sprite> normal_, pressed_;
    Handler handler_;
    bool enabled_ = true;
};

class Menu : public Node {
  public:
    static std::shared_ptr<Menu> create(std::vector<std::shared_ptr<MenuItemSprite>> items);
    Menu();
    void setEnabled(bool e) { enabled_ = e; }
    bool isEnabled() const { return enabled_; }

    void onEnter() override;
    void onExit() override;

  private:
    MenuItemSprite* itemAt(Vec2 world) const;
    bool enabled_ = true;
    MenuItemSprite* tracked_ = nullptr;
    std::shared_ptr<TouchOneByOneListener> listener_;
    EventDispatcher* dispatcher_ = nullptr;  // where listener_ was added
};

}  // namespace engine
