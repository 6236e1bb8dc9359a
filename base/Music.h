// The sound and animation helper every screen holds by value: effects and background music,
// the sound switch, the global touch lock ("touchState"), the one scene switch of the game
// (a 0.5 s fade through black) and three looping node animations.
#pragma once

#include <memory>
#include <string>

#include "engine/core/Geometry.h"

namespace engine {
class Node;
class Menu;
class MenuItemSprite;
class Scene;
}  // namespace engine

// The sound of a tap on a button or of a thing picked up, on every screen.
constexpr const char* kSelectionSound = "sounds/selection.mp3";
// The spoken lines, by where they lie: the mixer keeps them above the effects.
inline constexpr const char* kVoiceFiles[] = {
    "/speaking/",           "/expressions/",      "popUp/",           "welcome.mp3",
    "game-mode-choose.mp3", "congratulation.mp3", "/family/grownUps", "/family/leaveRoom",
    "/family/wholeHouse",   "/family/number"};

class Music {
  public:
    Music();
    Music(const Music&) = delete;
    Music& operator=(const Music&) = delete;

    void playbackGroundMusic(const std::string& file);
    unsigned playEffect(const std::string& file, bool loop = false);
    void stopAllEffect();

    void addSoundButton(float x, float y, engine::Node* layer);
    void addSoundButton(engine::Vec2 p, engine::Node* layer) { addSoundButton(p.x, p.y, layer); }
    void menuSoundCallback(engine::MenuItemSprite* item);
    void toggleSound();
    void showSoundBtn();
    void hideSoundBtn();

    void enableSceneTouch();
    void disableSceneTouch();

    void runScene(std::shared_ptr<engine::Scene> scene);
    void runWithInterScene(std::shared_ptr<engine::Scene> scene);

    void shakeNodeEase(engine::Node* node, float dx, float dy, float t);
    void shakeNode(engine::Node* node, float dx, float dy, float t);
    void scaleUpDown(engine::Node* node, float t, float s1, float s2);

    bool isSoundOn() const { return soundOn_; }
    engine::Menu* soundMenu() const { return soundMenu_; }

  private:
    bool soundOn_ = true;
    engine::MenuItemSprite* soundItem_ = nullptr;
    engine::Menu* soundMenu_ = nullptr;
};
