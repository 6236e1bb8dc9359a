// The layer every cleaning level is: creation from the level's layout file, the hand
// pointer, the particles, the girl's idle loop and the road of a touch through the button
// column, the level's things and the decoration picker, each of which lives in its own
// part (ButtonColumn, Mechanics, DecorationPicker) driven by the level's tables.
#pragma once

#include <memory>
#include <optional>
#include <set>
#include <string>
#include <string_view>

#include "engine/events/Events.h"
#include "engine/scene/Scene.h"
#include "levels/ButtonColumn.h"
#include "levels/DecorationPicker.h"
#include "levels/Guidance.h"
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

    // The rows every room begins with (beginRoom): the same indices in every level's tables,
    // the level's own rows following.
    enum RoomTool { BrushDust, Wiper, BrushSpider, Towel, kRoomTools };
    enum RoomFamily { BasketItems, kRoomFamilies };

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
    // A node of the level by name, found anywhere below the root; a path "parent/child" finds
    // the parent by name and then its children by name, for names the room uses twice. A name
    // that finds nothing is logged once per level: a mistyped name in a table or a script
    // would otherwise do nothing without a word.
    engine::Node* node(std::string_view name) const;
    // The child of `parent` called `name`, logged like node() when `parent` lacks it (a null
    // parent was logged already, or is the level's root that failed to load).
    engine::Node* childOf(engine::Node* parent, std::string_view name) const;
    engine::ParticleSystem* sparkle() const { return sparkle_; }
    bool topBandGuard() const { return topBandGuard_; }
    void rubSoundStopped() { mechanics_.rubSoundStopped(); }
    void burst();
    void voice();
    void done();
    void setToolPickable(int tool, bool pickable, int time = 1) {
        mechanics_.setToolPickable(tool, pickable, time);
    }
    void setItemPickable(int family, int item, bool pickable) {
        mechanics_.setItemPickable(family, item, pickable);
    }
    void storeStartPositions(int family) { mechanics_.storeStartPositions(family); }
    void arm(int press, int time = 1) { mechanics_.arm(press, time); }
    // A script has offered a stage's thing (with guidance on, its task is said).
    void stageBegins(Thing thing) { guidance_.stageBegins(thing); }
    // Shows the hand pointer at `where`, turned to `turn` degrees when one is given.
    void showHand(engine::Vec2 where, std::optional<float> turn = std::nullopt);
    void hideHand();
    LevelScript script(int time = 1) { return LevelScript(*this, time); }

    // --- state, read by tests and the autoplay bot
    const LevelSpec& definition() const { return def_; }
    Offer currentOffer() const;
    bool promotionLock() const { return buttons_.promotionLock(); }
    bool isToolPickable(int tool) const { return things().tools[tool].pickable; }
    bool isItemPickable(int family, int item) const {
        return things().families[family].pickable[item];
    }
    bool isArmed(int press, int time = 1) const {
        return things().presses[press].armed[static_cast<std::size_t>(time - 1)];
    }
    engine::Node* toolNode(int tool) const { return things().tools[tool].node; }
    engine::Node* itemNode(int family, int item) const {
        return things().families[family].nodes[item];
    }
    engine::Node* progressFill() const { return things().bar1; }
    engine::Node* handPointer() const;
    bool decorationPlaced(int category) const { return !picker_.state().decoTargetOpen[category]; }
    engine::Node* picker() const { return picker_.state().grid; }

    void update(double dt) override { guidance_.update(dt); }

  protected:
    // Look up the level's own nodes (after the shared ones). Default: nothing.
    virtual void lookUpLevelNodes() {}

  private:
    // Tests read what no room asks for through one probe (tests/support/LevelProbe.h).
    friend struct LevelProbe;

    void noNodeCalled(std::string_view name) const;
    mutable std::set<std::string, std::less<>> namesNotFound_;

    const Mechanics::State& things() const { return mechanics_.state(); }
    bool isToolHeld(int tool) const { return things().tools[tool].held; }
    engine::Vec2 itemStart(int family, int item) const {
        return things().families[family].starts[item];
    }
    engine::Node* categoryButton(int category) const { return picker_.categoryButton(category); }
    engine::Node* dropTarget(int category) const { return picker_.dropTarget(category); }
    engine::Node* carriedSprite() const;
    engine::Node* tickButton() const { return picker_.state().tickBtn; }

    void listenForEvents();
    void loadRoot();
    void addParticles();
    void startTimelines();
    void addHandPointer();

    bool onTouchBegan(engine::Touch& touch);
    bool touchBegan(engine::Touch& touch);  // the road of a touch, without the guidance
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
    Guidance guidance_{*this};
};
