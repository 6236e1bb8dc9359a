/*
 * Forwards navigation requests to the concrete screens, level table and level-complete dialog.
 */
#include "base/Navigation.h"

#include "levels/Levels.h"
#include "progress/LevelUp.h"
#include "ui/GamePlaySceneSelection.h"
#include "ui/MainMenu.h"

namespace navigation {

std::shared_ptr<engine::Scene> mainMenu() {
    return MainMenu::createScene();
}

std::shared_ptr<engine::Scene> levelSelection() {
    return GamePlaySceneSelection::createScene();
}

int levelCount() {
    // The leading :: selects the global function; without it this one would call itself endlessly.
    return ::levelCount();
}

std::shared_ptr<engine::Scene> level(int number) {
    return createLevelScene(number);
}

LevelCompleteDialog levelComplete(engine::Node* level, int number, bool lastLevel) {
    auto dialog = LevelUp::createLevelUp(nullptr, level, number);
    // With no dialog the caller gets an empty result and nothing is added to the level.
    if (!dialog) return {};
    engine::Node* promotion = dialog->returnAppppromotion();
    if (lastLevel) {
        dialog->returncapture();
        dialog->celebrateWholeHouse();
    }
    level->addChild(dialog, 31);
    dialog->showLevel();
    // A raw pointer, also held by the returned callback: both are valid only while the dialog
    // lives.
    LevelUp* shown = dialog.get();
    return {shown, promotion, [shown] { return shown->moreGamesOpen(); }};
}

}  // namespace navigation
