/*
 * Builds the picture picker once from the level's DecorationSpec, then drives it from touches,
 * with all progress held in state_. A touch in began() is tried on the tick button, then the
 * category buttons, the page arrows and the pictures; a hit picture goes to carry(), which arms
 * the drag. moved() then drags it until it overlaps its category's drop target and place() starts
 * the flight, while ended() parks a picture let go elsewhere. land() ends the flight by showing
 * the decoration. Since a new carry can begin during that flight, the flying picture keeps its own
 * category and item, apart from the carried ones.
 */
#include "levels/DecorationPicker.h"

#include <algorithm>
#include <cstdlib>

#include "base/NodeUtil.h"
#include "engine/actions/Action.h"
#include "engine/scene/ParticleSystem.h"
#include "engine/scene/Sprite.h"
#include "levels/CleaningLevel.h"
#include "levels/LevelScript.h"

using namespace engine;

// An index outside the list gives null, so callers need not know how many categories the level
// has.
Node* DecorationPicker::categoryButton(int k) const {
    const auto& buttons = state_.categoryButtons;
    return k >= 0 && k < static_cast<int>(buttons.size()) ? buttons[k] : nullptr;
}

Node* DecorationPicker::dropTarget(int k) const {
    const auto& targets = state_.dropTargets;
    return k >= 0 && k < static_cast<int>(targets.size()) ? targets[k] : nullptr;
}

// Folders count from 0 and pictures from 1: category 2, item 0, small gives itemPrefix +
// "2/small/1.png".
std::string DecorationPicker::gridImage(int category, int item, bool small) const {
    return level_.definition().decoration.itemPrefix + std::to_string(category) +
           (small ? "/small/" : "/") + std::to_string(item + 1) + ".png";
}

// --- creation

void DecorationPicker::build() {
    // The order matters: buildGridItems() needs the grid node from lookUpNodes() and the folder
    // names from buildCategory(). The category lists are appended to, so a second call would
    // double them.
    const DecorationSpec& d = level_.definition().decoration;
    lookUpNodes();
    for (int k = 0; k < d.categoryCount; ++k) buildCategory(k);
    state_.gridItems.assign(d.categoryCount, {});
    for (int k = 0; k < d.categoryCount; ++k) buildGridItems(k);
    state_.gridCategory = 0;
    state_.gridPage = 0;
    // True means the category still waits for a picture; place() clears it.
    state_.decoTargetOpen.assign(d.categoryCount, true);
}

void DecorationPicker::lookUpNodes() {
    Node* root = level_.root();
    state_.grid = level_.childOf(root, "grid");
    state_.up = level_.childOf(state_.grid, "up");
    state_.down = level_.childOf(state_.grid, "down");
    if (state_.grid) state_.grid->setVisible(false);
    state_.selecItem = dynamic_cast<Sprite*>(level_.childOf(root, "selecItem"));
    if (state_.selecItem) {
        state_.selecItem->setVisible(false);
        // Raised above siblings of order 0, so the carried picture is drawn over them.
        state_.selecItem->setLocalZOrder(1);
    }
    state_.tickBtn = level_.childOf(root, "tickBtn");
    // Kept at zero size until showTickWhenAllPlaced() restores the scale.
    if (state_.tickBtn) state_.tickBtn->setScale(0.f);
}

// The category's button, drop target, decoration node and hint pointer.
void DecorationPicker::buildCategory(int k) {
    const DecorationSpec& d = level_.definition().decoration;
    Node* root = level_.root();
    // Node names count from 1 while the picture folders count from 0: category 0 uses btn1, rect1
    // and handP1, but the folder itemPrefix + "0/".
    const std::string n = std::to_string(k + 1);
    state_.categoryButtons.push_back(level_.childOf(root, "btn" + n));
    Node* rect = level_.childOf(root, "rect" + n);
    state_.dropTargets.push_back(rect);
    // The resting place is recorded here, and place() flies the picture to this stored point.
    state_.dropTargetPositions.push_back(rect ? rect->getPosition() : Vec2{});
    // The level may name fewer decoration nodes than it has categories; the rest stay null and
    // land() skips them.
    state_.decorationNodes.push_back(k < static_cast<int>(d.decorationNodes.size())
                                         ? level_.node(d.decorationNodes[k])
                                         : nullptr);
    Node* hint = level_.childOf(root, "handP" + n);
    if (hint) {
        hint->setVisible(false);
        level_.music().shakeNode(hint, 2.f, -5.f, 0.2f);
    }
    state_.decoHints.push_back(hint);
    state_.gridFolders.push_back(d.itemPrefix + std::to_string(k) + "/");
}

void DecorationPicker::buildGridItems(int k) {
    const DecorationSpec& d = level_.definition().decoration;
    for (int p = 0; p < d.pagesPerCategory; ++p) {
        for (int s = 0; s < d.slotsPerPage; ++s) {
            // The item number runs on across pages: with 4 slots per page, page 1, slot 2 is item
            // 6, whose file is 7.png.
            const int c = p * d.slotsPerPage + s;
            auto sprite =
                Sprite::create(state_.gridFolders[k] + "small/" + std::to_string(c + 1) + ".png");
            sprite->setPosition(d.slotPositions[s]);
            sprite->setTag(c);
            state_.gridItems[k].push_back(sprite.get());
            if (state_.grid) state_.grid->addChild(sprite, 3);
        }
    }
}

// --- display

void DecorationPicker::gridFun() {
    for (auto& cat : state_.gridItems)
        for (Sprite* s : cat) s->setVisible(false);
    const DecorationSpec& d = level_.definition().decoration;
    // Shows one page of the open category: with 4 slots, page 1 shows items 4 to 7. All others
    // were hidden just before, so this serves a change of category and of page alike.
    for (int s = 0; s < d.slotsPerPage; ++s)
        state_.gridItems[state_.gridCategory][state_.gridPage * d.slotsPerPage + s]->setVisible(
            true);
}

void DecorationPicker::gridFunOut() {
    for (auto& cat : state_.gridItems)
        for (Sprite* s : cat) s->setVisible(false);
    if (state_.grid) state_.grid->setVisible(false);
}

// --- touch began

bool DecorationPicker::began(Vec2 gl) {
    if (state_.decoAllPlaced && game::hits(state_.tickBtn, game::inParentSpace(state_.tickBtn, gl)))
        tickPressed();
    // A touch on a category button or an arrow is not claimed, so no drag follows from it.
    if (openCategory(gl)) return false;
    if (!state_.grid) return true;
    // The arrows and pictures are children of the grid, so they are tested in its own space.
    const Vec2 inPicker = state_.grid->convertToNodeSpace(gl);
    if (turnPage(inPicker)) return false;
    pickItem(gl, inPicker);
    return true;
}

void DecorationPicker::tickPressed() {
    level_.music().playEffect(kSelectionSound);
    // Cleared first, so a second touch on the tick cannot run the ending again.
    state_.decoAllPlaced = false;
    std::fill(state_.decoTargetOpen.begin(), state_.decoTargetOpen.end(), true);
    gridFunOut();
    // Stops the endless pulse that showTickWhenAllPlaced() started.
    state_.tickBtn->stopAllActions();
    state_.tickBtn->setVisible(false);
    if (state_.grid) state_.grid->setScale(0.f);
    LevelScript s = level_.script();
    const LevelSpec& def = level_.definition();
    if (def.ending) def.ending(s);
    s.runOn(&level_);
}

bool DecorationPicker::openCategory(Vec2 gl) {
    const DecorationSpec& d = level_.definition().decoration;
    for (int i = d.firstButton; i < d.firstButton + d.categoryCount; ++i) {
        Node* button = categoryButton(i);
        if (!game::hits(button, game::inParentSpace(button, gl))) continue;
        level_.music().playEffect(kSelectionSound);
        // gridPage is left alone, so a category opens on the page last looked at.
        state_.gridCategory = i - d.firstButton;
        if (state_.grid) state_.grid->setVisible(true);
        gridFun();
        return true;
    }
    return false;
}

bool DecorationPicker::turnPage(Vec2 inPicker) {
    // The arrows belong to the picker: where it is hidden they are not there to be touched.
    if (!state_.grid || !state_.grid->isVisible()) return false;
    const int pages = level_.definition().decoration.pagesPerCategory;
    int& page = state_.gridPage;
    if (game::hitsIfVisible(state_.up, inPicker)) {
        // Both arrows wrap round: with 3 pages, up leads from page 2 to 0 and down from page 0 to
        // 2.
        page = (page + 1) % pages;
    } else if (game::hitsIfVisible(state_.down, inPicker)) {
        page = page == 0 ? pages - 1 : page - 1;
    } else {
        return false;
    }
    gridFun();
    return true;
}

void DecorationPicker::pickItem(Vec2 gl, Vec2 inPicker) {
    const DecorationSpec& d = level_.definition().decoration;
    const int k = state_.gridCategory;
    for (int c = 0; c < d.pagesPerCategory * d.slotsPerPage; ++c) {
        Sprite* sprite = state_.gridItems[k][c];
        if (!sprite->isVisible() || !state_.grid->isVisible() || !game::hits(sprite, inPicker))
            continue;
        // carry() closes the picker, so the visibility test fails for all later items and one
        // touch picks at most one picture.
        carry(k, c, gl);
    }
}

void DecorationPicker::carry(int k, int c, Vec2 gl) {
    loadAd& music = level_.music();
    Sprite* carried = state_.selecItem;
    // The one carried sprite is still flying a placement: it lands now, or its flight would
    // pull the new picture to the old spot and hide it.
    if (carried && state_.landing) {
        carried->stopAllActions();
        land();
        // Stopping the sprite's actions also dropped the celebration queued behind the flight, so
        // it is run on the level instead, after the same half second.
        level_.runAction(sequence({delayTime(0.5), callFunc([this] { celebratePlacement(); })}));
    }
    // This must follow the landing above, which still needs the old picture on the sprite; from
    // here the sprite belongs to the new one.
    state_.decoArmed = true;
    if (carried) {
        carried->setTexture(gridImage(k, c, true));
        carried->setPosition(game::inParentSpace(carried, gl));
        carried->setVisible(true);
    }
    state_.decoChosen = c;
    state_.decoTarget = k;
    if (state_.decoHints[k]) state_.decoHints[k]->setVisible(true);
    // The drag starts only if the sprite is really under the finger. Without a carried sprite
    // decoDragging stays false and moved() does nothing.
    if (carried && game::hits(carried, game::inParentSpace(carried, gl))) {
        music.playEffect(kSelectionSound);
        state_.decoDragging = true;
    }
    // One of five spoken lines: the remainder is 0 to 4, so the files are 1.mp3 to 5.mp3.
    music.playEffect("sounds/DressUp/speaking/" + std::to_string(1 + std::rand() % 5) + ".mp3");
    gridFunOut();
}

// --- touch moved and ended

void DecorationPicker::moved(Vec2 gl) {
    Sprite* carried = state_.selecItem;
    // Only a carried picture is tested, or one flying to its spot would be placed again.
    if (!state_.decoArmed || !state_.decoDragging || !carried) return;
    // A picture dragged into the top band is taken from the finger and sent back, if the level
    // guards that band.
    if (carried->getPosition().y >= kTopBand && level_.topBandGuard()) {
        parkCarried();
    } else {
        carried->setPosition(game::inParentSpace(carried, gl));
    }
    level_.sparkle()->stopSystem();
    // decoArmed is tested again because parkCarried() may just have cleared it, and a parked
    // picture must not be placed.
    if (!state_.decoArmed || !game::overlaps(carried, dropTarget(state_.decoTarget))) return;
    place();
}

void DecorationPicker::ended() {
    // place() has already cleared decoDragging, so lifting the finger after a placement does not
    // pull the picture away from its flight.
    if (state_.decoDragging) parkCarried();
}

void DecorationPicker::parkCarried() {
    // Touches stay off for the quarter second of the flight back, so no new picture can be picked
    // up and then hidden by the callback below.
    level_.music().disableSceneTouch();
    level_.rubSoundStopped();
    level_.music().stopAllEffect();
    state_.decoArmed = false;
    state_.decoDragging = false;
    for (Node* h : state_.decoHints)
        if (h) h->setVisible(false);
    if (!state_.selecItem) return;
    state_.selecItem->runAction(moveTo(0.25, level_.definition().decoration.park));
    level_.runAction(sequence({delayTime(0.25), callFunc([this] {
                                   state_.selecItem->setVisible(false);
                                   level_.music().enableSceneTouch();
                               })}));
}

void DecorationPicker::showTickWhenAllPlaced() {
    const auto& open = state_.decoTargetOpen;
    if (std::any_of(open.begin(), open.end(), [](bool o) { return o; })) return;
    // Placing again once all are placed keeps the one pulse going.
    if (state_.decoAllPlaced) return;
    state_.decoAllPlaced = true;
    if (Node* tick = state_.tickBtn) {
        tick->setVisible(true);
        tick->setScale(1.f);
        level_.music().scaleUpDown(tick, 0.3f, 1.1f, 1.0f);
    }
}

// The carried picture flies to its place and the category's decoration shows it.
void DecorationPicker::place() {
    const int k = state_.decoTarget;
    // Must come before the tick check, which looks for any category still open.
    state_.decoTargetOpen[k] = false;
    showTickWhenAllPlaced();
    state_.decoArmed = false;
    state_.decoDragging = false;
    if (state_.decoHints[k]) state_.decoHints[k]->setVisible(false);
    state_.landing = true;
    // Copied because carry() overwrites decoTarget and decoChosen when the next picture is taken.
    state_.landingTarget = k;
    state_.landingChosen = state_.decoChosen;
    state_.selecItem->runAction(sequence({
        moveTo(0.4, state_.dropTargetPositions[k]),
        callFunc([this] { land(); }),
        delayTime(0.5),
        callFunc([this] { celebratePlacement(); }),
    }));
}

void DecorationPicker::land() {
    // Reached from the end of the flight or early from carry(); clearing the flag keeps carry()
    // from landing the same picture twice.
    state_.landing = false;
    const int k = state_.landingTarget;
    level_.music().playEffect("sounds/tool/apply.mp3");
    Node* decoration = state_.decorationNodes[k];
    if (auto* deco = dynamic_cast<Sprite*>(decoration)) {
        // The room shows the full picture, not the small one that was carried. A decoration that
        // is not a sprite has no texture to change and is only made visible.
        deco->setTexture(gridImage(k, state_.landingChosen, false));
        deco->setVisible(true);
    } else if (decoration) {
        decoration->setVisible(true);
    }
    const DecorationSpec& d = level_.definition().decoration;
    // One category may cover something that must then go: with hidesWithCategory 3 and
    // hiddenByCategory "itemP4", placing category 3 hides itemP4.
    if (k == d.hidesWithCategory)
        if (Node* n = level_.node(d.hiddenByCategory)) n->setVisible(false);
    state_.selecItem->setVisible(false);
    state_.selecItem->setPosition(d.park);
}

void DecorationPicker::celebratePlacement() {
    level_.done();
    level_.burst();
    level_.voice();
}
