// Where a screen sends the player. Screens ask here for the scene to switch to instead of
// creating one another, so no screen folder includes another; the program's top defines
// these (app/Navigation.cpp), where every screen is known.
#pragma once

#include <functional>
#include <memory>

namespace engine {
class Node;
class Scene;
}  // namespace engine

namespace navigation {

std::shared_ptr<engine::Scene> mainMenu();
std::shared_ptr<engine::Scene> levelSelection();
// How many rooms the game has (the table of levels).
int levelCount();
// Level 1 to levelCount(); nothing for any other number.
std::shared_ptr<engine::Scene> level(int number);

// The level-complete dialog laid over a finished level (z-order 31) and shown; in the last
// room in its end-of-game form.
struct LevelCompleteDialog {
    engine::Node* dialog = nullptr;     // null when the dialog could not be made
    engine::Node* promotion = nullptr;  // the dialog's more-games node
    // Whether the more-games page the dialog opened is up (the dialog lives as long as the
    // level it lies over).
    std::function<bool()> pageOpen;
};
LevelCompleteDialog levelComplete(engine::Node* level, int number, bool lastLevel);

}  // namespace navigation
