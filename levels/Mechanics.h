// The machinery every stage is played with: picking a tool, an item of a family or a press
// button; dragging it under the finger with the top-band guard; rubbing dirt away move by
// move against the progress bar; dropping on a target; and flying back when let go.
// Which things exist and in what order a touch looks at them is the level's data.
#pragma once

#include <cstdint>
#include <vector>

#include "engine/actions/Action.h"
#include "engine/core/Geometry.h"
#include "levels/LevelData.h"

namespace engine {
class Node;
class ParticleSystem;
}  // namespace engine
class CleaningLevel;

class Mechanics {
  public:
    struct Change {
        engine::Node* node = nullptr;
        int step = -1;
        std::uint8_t finalOpacity = 0;
    };
    struct ToolState {
        engine::Node* node = nullptr;
        engine::Node* pickNode = nullptr;  // what a touch must hit
        engine::Node* target = nullptr;
        engine::ParticleSystem* particle = nullptr;
        std::vector<Change> changes;  // what a counted rub move changes
        bool pickable = false;
        bool held = false;
        int time = 1;                 // which time it is offered for
        engine::ActionPtr returning;  // the flight home under way, if any
    };
    struct FamilyState {
        std::vector<engine::Node*> nodes;
        std::vector<engine::Node*> targets;
        std::vector<engine::Vec2> starts;
        std::vector<bool> pickable;
        std::vector<bool> dragging;
        int current = 0;
        // The return under way, if any: the item's flight and the layer's callback after it.
        engine::ActionPtr returningMove, returningCall;
    };
    struct PressState {
        engine::Node* node = nullptr;
        engine::Node* space = nullptr;
        engine::Node* runner = nullptr;  // what its press script runs on
        std::vector<bool> armed;         // one flag per time
    };
    struct State {
        std::vector<ToolState> tools;
        std::vector<FamilyState> families;
        std::vector<PressState> presses;
        engine::Node* bar = nullptr;   // the progress bar's frame
        engine::Node* bar1 = nullptr;  // its fill, shared by every rub of the level
        bool rubSoundOn = false;
    };

    explicit Mechanics(CleaningLevel& level) : level_(level) {}

    // Finds the bar and every thing's nodes once; a touch only ever reads these handles.
    void lookUp();

    // True when the touch is claimed and no later thing is to be tested.
    bool began(const Thing& thing, engine::Vec2 gl);
    void moved(const Thing& thing, engine::Vec2 gl);
    void ended(const Thing& thing);
    void rubSoundStopped() { state_.rubSoundOn = false; }

    void setToolPickable(int tool, bool pickable, int time = 1);
    void setItemPickable(int family, int item, bool pickable);
    void storeStartPositions(int family);
    void arm(int press, int time = 1);

    const State& state() const { return state_; }
    engine::Node* targetOf(int family, int item) const;

  private:
    bool pickItem(int family, engine::Vec2 gl);
    // True when the pick claims the touch.
    bool pickTool(int tool, engine::Vec2 gl);
    // A thing picked again while it flies home stays in the hand: its flight and callback go.
    void cancelReturn(engine::ActionPtr& flight, engine::ActionPtr* callback = nullptr);
    void press(int press, engine::Vec2 gl);
    void showItemHint(int family, int item);
    // The node being dragged for this thing, or null when it is not in the hand.
    engine::Node* dragged(const Thing& thing) const;
    void targetTest(const Thing& thing, engine::Node* dragged);
    void rub(int tool);
    void countRubMove(const ToolSpec& def, const ToolState& tool);
    void completeRub(int tool);
    void drop(int tool);
    void familyDrop(int family, int item);
    void returnTool(int tool, bool topBand);
    void returnItem(int family, int item);

    CleaningLevel& level_;
    State state_;
};
