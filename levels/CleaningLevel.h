// The layer every cleaning level is: creation from the level's layout file, the hand
// pointer, the particles, the girl's idle loop and the road of a touch through the button
// column, the level's things and the decoration picker, each of which lives in its own
// part (ButtonColumn, Mechanics, DecorationPicker) driven by the level's tables.
#pragma once

#include <memory>
#include <optional>
#include <string>

#include "engine/events/Events.h"
#include "engine/scene/Scene.h"
#include "levels/ButtonColumn.h"
#include "levels/DecorationPicker.h"
#include "levels/LevelData.h"
#include "levels/LevelScript.h"
#include "levels/Mechanics.h"
#include "promotion/loadAd.h"

namespace engine {
class ParticleSystem;
class PhysicsWorld;
class Sprite;
class Timeline;
}  // namespace engine
class exitMenu;

class CleaningLevel : public engine::Layer {
  public:
    // What the player can do now, for hints and the autoplay bot.
    struct Offer {
        enum class Kind { None, Tool, Item, Press, Decoration, Tick } kind = Kind::None;
        engine::Node* pick = nullptr;    // what to touch
        engine::Node* target = nullptr;  // where to drag it (null for presses)
        bool rub = false;
        int index = -1;
    };

    explicit CleaningLevel(LevelSpec def);
    ~CleaningLevel() override;

    using engine::Layer::init;  // the plain init() stays visible beside this one
    virtual bool init(engine::PhysicsWorld* world);
    void setPhyWorld(engine::PhysicsWorld* world);
    void onEnter() override;
    void onEnterTransitionDidFinish() override;

    void moreappCheck() { buttons_.moreappCheck(); }
    void onScreenShot(bool succeeded, const std::string& path);
    void gridFun() { picker_.gridFun(); }
    void gridFunOut() { picker_.gridFunOut(); }
    void charAni();
    void endOfLevel() { buttons_.endOfLevel(); }

    // --- what scripts and the level's parts act on
    loadAd& music() { return music_; }
    engine::Timeline* mainTimeline() const { return main_.get(); }
    engine::Timeline* characterTimeline() const { return characterTimeline_.get(); }
    engine::Node* root() const { return root_; }
    engine::Node* node(const std::string& name) const;
    engine::ParticleSystem* sparkle() const { return sparkle_; }
    bool topBandGuard() const { return topBandGuard_; }
    void rubSoundStopped() { mechanics_.rubSoundStopped(); }
    void burst();
    void voice();
    void done();
    void setToolPickable(int tool, bool pickable) { mechanics_.setToolPickable(tool, pickable); }
    void setItemPickable(int family, int item, bool pickable) {
        mechanics_.setItemPickable(family, item, pickable);
    }
    void storeStartPositions(int family) { mechanics_.storeStartPositions(family); }
    void arm(int press) { mechanics_.arm(press); }
    void showHand(engine::Vec2 where);
    void hideHand();
    LevelScript script() { return LevelScript(*this); }

    // --- state, read by tests and the autoplay bot
    const LevelSpec& definition() const { return def_; }
    Offer currentOffer() const;
    bool promotionLock() const { return buttons_.promotionLock(); }
    bool isToolPickable(int tool) const { return things().tools[tool].pickable; }
    bool isToolHeld(int tool) const { return things().tools[tool].held; }
    bool isItemPickable(int family, int item) const {
        return things().families[family].pickable[item];
    }
    bool isArmed(int press) const { return things().presses[press].armed; }
    engine::Node* toolNode(int tool) const { return things().tools[tool].node; }
    engine::Node* itemNode(int family, int item) const {
        return things().families[family].nodes[item];
    }
    engine::Vec2 itemStart(int family, int item) const {
        return things().families[family].starts[item];
    }
    engine::Node* progressFill() const { return things().bar1; }
    engine::Node* handPointer() const;
    bool decorationPlaced(int category) const { return !picker_.state().decoTargetOpen[category]; }
    engine::Node* categoryButton(int category) const { return picker_.categoryButton(category); }
    engine::Node* dropTarget(int category) const { return picker_.dropTarget(category); }
    engine::Node* picker() const { return picker_.state().grid; }
    engine::Node* carriedSprite() const;
    engine::Node* tickButton() const { return picker_.state().tickBtn; }

  protected:
    // Look up the level's own nodes (after the shared ones). Default: nothing.
    virtual void lookUpLevelNodes() {}

  private:
    const Mechanics::State& things() const { return mechanics_.state(); }

    void listenForEvents();
    void loadRoot();
    void addParticles();
    void startTimelines();
    void addHandPointer();

    bool onTouchBegan(engine::Touch& touch);
    void onTouchMoved(engine::Touch& touch);
    void onTouchEnded(engine::Touch& touch);

    std::optional<Offer> thingOnOffer() const;
    std::optional<Offer> decorationOnOffer() const;

    LevelSpec def_;
    loadAd music_;
    engine::PhysicsWorld* world_ = nullptr;
    exitMenu* exitDialog_ = nullptr;
    std::shared_ptr<engine::TouchOneByOneListener> touchListener_;
    engine::Sprite* hand_ = nullptr;
    engine::Node* root_ = nullptr;
    std::shared_ptr<engine::Timeline> main_;
    engine::Node* character_ = nullptr;
    std::shared_ptr<engine::Timeline> characterTimeline_;
    engine::ParticleSystem* explosion_ = nullptr;
    engine::ParticleSystem* sparkle_ = nullptr;
    bool topBandGuard_ = true;

    ButtonColumn buttons_{*this};
    Mechanics mechanics_{*this};
    DecorationPicker picker_{*this};
};
