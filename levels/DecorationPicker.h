// The decoration step that ends every level: a category button opens a small paged picker,
// the chosen picture is carried onto that category's place in the room, and once every
// category has one the tick button ends the level.
#pragma once

#include <string>
#include <vector>

#include "engine/core/Geometry.h"

namespace engine {
class Node;
class Sprite;
}  // namespace engine
class CleaningLevel;

class DecorationPicker {
  public:
    struct State {
        std::vector<engine::Node*> categoryButtons;
        std::vector<engine::Node*> dropTargets;
        std::vector<engine::Vec2> dropTargetPositions;
        std::vector<engine::Node*> decorationNodes;
        std::vector<engine::Node*> decoHints;
        std::vector<std::string> gridFolders;
        // gridItems[category][page * slotsPerPage + slot]
        std::vector<std::vector<engine::Sprite*>> gridItems;
        engine::Node* grid = nullptr;
        engine::Node* up = nullptr;
        engine::Node* down = nullptr;
        engine::Sprite* selecItem = nullptr;
        engine::Node* tickBtn = nullptr;
        int gridCategory = 0;
        int gridPage = 0;
        bool decoArmed = false;
        bool decoDragging = false;
        bool decoAllPlaced = false;
        int decoChosen = 0;
        int decoTarget = 0;
        // A placed picture still flying to its spot: its category and picture.
        bool landing = false;
        int landingTarget = 0;
        int landingChosen = 0;
        std::vector<bool> decoTargetOpen;
    };

    explicit DecorationPicker(CleaningLevel& level) : level_(level) {}

    // Every sprite of the picker is built now and only shown or hidden later.
    void build();
    // False when the touch must not be claimed.
    bool began(engine::Vec2 gl);
    void moved(engine::Vec2 gl);
    void ended();

    void gridFun();
    void gridFunOut();

    const State& state() const { return state_; }
    engine::Node* categoryButton(int category) const;
    engine::Node* dropTarget(int category) const;

  private:
    void lookUpNodes();
    void buildCategory(int category);
    void buildGridItems(int category);
    void tickPressed();
    bool openCategory(engine::Vec2 gl);
    bool turnPage(engine::Vec2 inPicker);
    void pickItem(engine::Vec2 gl, engine::Vec2 inPicker);
    void carry(int category, int item, engine::Vec2 gl);
    void parkCarried();
    void place();
    void land();
    void celebratePlacement();
    void showTickWhenAllPlaced();
    std::string gridImage(int category, int item, bool small) const;

    CleaningLevel& level_;
    State state_;
};
