// What every cleaning level shares: creation from the level's layout file, the button column
// (home, next, more games, camera, sound), the promotion lock, the hand pointer, the girl's
// idle loop, the drag / rub / drop / return machinery driven by the level's tables, the
// decoration picker and the hand-off to the level-complete dialog.
#pragma once

#include <array>
#include <memory>
#include <string>
#include <vector>

#include "engine/events/Events.h"
#include "engine/scene/Scene.h"
#include "levels/LevelData.h"
#include "levels/LevelScript.h"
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

    void moreappCheck();
    void onScreenShot(bool succeeded, const std::string& path);
    void gridFun();
    void gridFunOut();
    void charAni();

    // --- what scripts act on
    loadAd& music() { return music_; }
    engine::Timeline* mainTimeline() const { return main_.get(); }
    engine::Timeline* characterTimeline() const { return characterTimeline_.get(); }
    engine::Node* root() const { return root_; }
    engine::Node* node(const std::string& name) const;
    void burst();
    void voice();
    void done();
    void setToolPickable(int tool, bool pickable);
    void setItemPickable(int family, int item, bool pickable);
    void storeStartPositions(int family);
    void arm(int press);
    void showHand(engine::Vec2 where);
    void hideHand();
    LevelScript script() { return LevelScript(*this); }

    // --- state, read by tests and the autoplay bot
    const LevelSpec& definition() const { return def_; }
    Offer currentOffer() const;
    bool promotionLock() const { return promotionLock_; }
    bool isToolPickable(int tool) const { return tools_[tool].pickable; }
    bool isToolHeld(int tool) const { return tools_[tool].held; }
    bool isItemPickable(int family, int item) const { return families_[family].pickable[item]; }
    bool isArmed(int press) const { return presses_[press].armed; }
    engine::Node* toolNode(int tool) const { return tools_[tool].node; }
    engine::Node* itemNode(int family, int item) const { return families_[family].nodes[item]; }
    engine::Vec2 itemStart(int family, int item) const { return families_[family].starts[item]; }
    engine::Node* progressFill() const { return bar1_; }
    engine::Node* handPointer() const;
    bool decorationPlaced(int category) const { return !decoTargetOpen_[category]; }
    engine::Node* categoryButton(int category) const;
    engine::Node* dropTarget(int category) const;
    engine::Node* picker() const { return grid_; }
    engine::Node* carriedSprite() const;
    engine::Node* tickButton() const { return tickBtn_; }

  protected:
    // Look up the level's own nodes (after the shared ones). Default: nothing.
    virtual void lookUpLevelNodes() {}
    // The scene the next button leads to (levels 1 to 3).
    virtual std::shared_ptr<engine::Scene> nextLevelScene() { return nullptr; }

  private:
    struct ToolState {
        engine::Node* node = nullptr;
        engine::Node* pickNode = nullptr;  // what a touch must hit
        engine::Node* target = nullptr;
        engine::ParticleSystem* particle = nullptr;
        bool pickable = false;
        bool held = false;
    };
    struct FamilyState {
        std::vector<engine::Node*> nodes;
        std::vector<engine::Node*> targets;
        std::vector<engine::Vec2> starts;
        std::vector<bool> pickable;
        std::vector<bool> dragging;
        int current = 0;
    };
    struct PressState {
        engine::Node* node = nullptr;
        engine::Node* space = nullptr;
        bool armed = false;
    };

    bool onTouchBegan(engine::Touch& touch);
    void onTouchMoved(engine::Touch& touch);
    void onTouchEnded(engine::Touch& touch);

    bool buttonTests(engine::Vec2 point, engine::Vec2 gl);
    bool beganOn(const Thing& thing, engine::Vec2 gl);
    void movedOn(const Thing& thing, engine::Vec2 gl);
    void endedOn(const Thing& thing);
    void rub(int tool);
    void drop(int tool);
    void familyDrop(int family, int item);
    void returnTool(int tool, bool topBand);
    void returnItem(int family, int item);
    bool decorationBegan(engine::Vec2 gl);
    void decorationMoved(engine::Vec2 gl);
    void decorationEnded();
    void parkCarried();
    void endOfLevel();
    engine::Vec2 inParentSpace(const engine::Node* n, engine::Vec2 gl) const;
    engine::Node* targetOf(int family, int item) const;
    std::string gridImage(int category, int item, bool small) const;

    LevelSpec def_;
    loadAd music_;
    engine::PhysicsWorld* world_ = nullptr;
    exitMenu* exitDialog_ = nullptr;
    std::shared_ptr<engine::TouchOneByOneListener> touchListener_;
    engine::Sprite* home_ = nullptr;
    engine::Sprite* next_ = nullptr;
    engine::Node* moreGames_ = nullptr;
    engine::Sprite* camera_ = nullptr;
    engine::Sprite* hand_ = nullptr;
    engine::Node* root_ = nullptr;
    std::shared_ptr<engine::Timeline> main_;
    engine::Node* character_ = nullptr;
    std::shared_ptr<engine::Timeline> characterTimeline_;
    engine::ParticleSystem* explosion_ = nullptr;
    engine::ParticleSystem* sparkle_ = nullptr;
    bool promotionLock_ = false;
    bool topBandGuard_ = true;
    bool rubSoundOn_ = false;
    engine::Node* bar_ = nullptr;
    engine::Node* bar1_ = nullptr;

    std::vector<ToolState> tools_;
    std::vector<FamilyState> families_;
    std::vector<PressState> presses_;

    // Decoration picker.
    std::vector<engine::Node*> categoryButtons_;
    std::vector<engine::Node*> dropTargets_;
    std::vector<engine::Vec2> dropTargetPositions_;
    std::vector<engine::Node*> decorationNodes_;
    std::vector<engine::Node*> decoHints_;
    std::vector<std::string> gridFolders_;
    // gridItems[category][page * slotsPerPage + slot]
    std::vector<std::vector<engine::Sprite*>> gridItems_;
    engine::Node* grid_ = nullptr;
    engine::Node* up_ = nullptr;
    engine::Node* down_ = nullptr;
    engine::Sprite* selecItem_ = nullptr;
    engine::Node* tickBtn_ = nullptr;
    int gridCategory_ = 0;
    int gridPage_ = 0;
    bool decoArmed_ = false;
    bool decoDragging_ = false;
    bool decoAllPlaced_ = false;
    int decoChosen_ = 0;
    int decoTarget_ = 0;
    std::vector<bool> decoTargetOpen_;
};
