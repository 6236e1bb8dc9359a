// The column of buttons at a level's side (home, next, more games, camera, sound), the
// promotion lock the more-games button sets, and the end of the level, where the
// level-complete dialog takes the column's place.
#pragma once

#include <functional>

#include "engine/core/Geometry.h"

namespace engine {
class Node;
}
class CleaningLevel;

class ButtonColumn {
  public:
    struct State {
        engine::Node* home = nullptr;
        engine::Node* next = nullptr;
        // The "moreGames.png" sprite; once the level ends, the dialog's promotion node.
        engine::Node* moreGames = nullptr;
        // The level-complete dialog is up: its more-games button opens the page itself.
        bool dialogOpen = false;
        // The page the dialog opened is up: the level leaves every touch to it.
        std::function<bool()> dialogPageOpen;
        engine::Node* camera = nullptr;
        bool promotionLock = false;
    };

    explicit ButtonColumn(CleaningLevel& level) : level_(level) {}

    void build();
    // The column's share of a touch; false when the touch must not be claimed.
    bool touchBegan(engine::Vec2 point, engine::Vec2 gl);
    void moreappCheck();
    void onScreenShot();
    void endOfLevel();

    bool promotionLock() const {
        return state_.promotionLock || (state_.dialogPageOpen && state_.dialogPageOpen());
    }

  private:
    bool askBeforeLeaving() const;
    void askToLeave(std::function<void()> leave);
    void goHome();
    void goNext();
    void openMoreGames();
    void captureScreen();

    CleaningLevel& level_;
    State state_;
};
