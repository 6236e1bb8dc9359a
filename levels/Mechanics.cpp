/*
 * Turns touches into picks, drags, rubs, drops and flights home, reading the numbers from the
 * level's tables and keeping what changes in state_. lookUp must come before the rest, since the
 * other methods index state_ by table row. A pick marks a thing as held or dragging; moves then
 * carry its node and test it against its target. A success clears those flags and runs a script,
 * which may offer the next thing; a touch that ends with the thing still held sends it home. The
 * progress bar and the rub sound flag are shared by the rub tools.
 */
#include "levels/Mechanics.h"

#include <algorithm>
#include <cstdint>
#include <string>

#include "base/NodeUtil.h"
#include "engine/actions/Action.h"
#include "engine/layout/Timeline.h"
#include "engine/scene/ParticleSystem.h"
#include "levels/CleaningLevel.h"
#include "levels/LevelScript.h"

using namespace engine;

namespace {
// Added to the bar's scale at each counted move: from 0 to 1 takes about 250 moves over the dirt.
constexpr double kRubStep = 0.004;
}  // namespace

void Mechanics::lookUp() {
    const LevelSpec& def = level_.definition();
    state_.bar = level_.childOf(level_.root(), "bar");
    state_.bar1 = level_.childOf(state_.bar, "bar1");
    if (state_.bar) state_.bar->setVisible(false);
    if (state_.bar1) state_.bar1->setScaleX(0.f);

    // One state is pushed per row, in table order and even when a node isn't found, so the same
    // index serves the table and the state.
    for (const ToolSpec& t : def.tools) {
        ToolState s;
        s.node = level_.node(t.node);
        s.pickNode = t.pickThrough.empty() ? s.node : level_.node(t.pickThrough);
        s.target = level_.node(t.target);
        s.particle = game::particles(level_.node(t.particle));
        for (const RubChange& change : t.changes)
            s.changes.push_back({level_.node(change.node), change.step, change.finalOpacity});
        state_.tools.push_back(s);
    }
    for (const FamilySpec& f : def.families) {
        FamilyState s;
        for (const auto& n : f.items) s.nodes.push_back(level_.node(n));
        for (const auto& n : f.targets) s.targets.push_back(level_.node(n));
        s.starts.assign(f.items.size(), {});
        s.pickable.assign(f.items.size(), false);
        s.dragging.assign(f.items.size(), false);
        state_.families.push_back(std::move(s));
    }
    for (const PressSpec& p : def.presses) {
        PressState s;
        s.node = level_.node(p.node);
        s.space = p.parentSpace.empty() ? nullptr : level_.node(p.parentSpace);
        if (p.runsOnLayer) {
            s.runner = &level_;
        } else {
            s.runner = p.runsOn.empty() ? s.node : level_.node(p.runsOn);
        }
        // One flag per time: with `times` 3 the slots 0 to 2 stand for times 1 to 3.
        s.armed.assign(static_cast<std::size_t>(p.times), false);
        state_.presses.push_back(s);
    }
}

void Mechanics::setToolPickable(int tool, bool pickable, int time) {
    state_.tools[tool].pickable = pickable;
    // Kept until the tool succeeds, when its success script is built with it.
    state_.tools[tool].time = time;
}

void Mechanics::arm(int press, int time) {
    state_.presses[press].armed[static_cast<std::size_t>(time - 1)] = true;
}

void Mechanics::setItemPickable(int family, int item, bool pickable) {
    state_.families[family].pickable[item] = pickable;
}

// Must run before an item of the family can be sent home, because returnItem flies it to the
// position saved here.
void Mechanics::storeStartPositions(int family) {
    FamilyState& f = state_.families[family];
    for (std::size_t i = 0; i < f.nodes.size(); ++i)
        f.starts[i] = f.nodes[i] ? f.nodes[i]->getPosition() : Vec2{};
}

Node* Mechanics::targetOf(int family, int item) const {
    const FamilyState& f = state_.families[family];
    if (f.targets.empty()) return nullptr;
    return f.targets.size() == 1 ? f.targets[0] : f.targets[static_cast<std::size_t>(item)];
}

// --- touch began

bool Mechanics::began(const Thing& thing, Vec2 gl) {
    switch (thing.kind) {
        case Thing::Kind::Family:
            return pickItem(thing.index, gl);
        case Thing::Kind::Tool:
            return pickTool(thing.index, gl);
        case Thing::Kind::Press:
            press(thing.index, gl);
            // A press doesn't claim the touch, even when the button fired.
            return false;
    }
    return false;
}

bool Mechanics::pickItem(int family, Vec2 gl) {
    const FamilySpec& def = level_.definition().families[family];
    FamilyState& f = state_.families[family];
    for (std::size_t i = 0; i < f.nodes.size(); ++i) {
        Node* item = f.nodes[i];
        // The first pickable item under the finger wins. Where one node serves as two items, these
        // flags tell which of them is meant.
        if (!f.pickable[i] || !game::hits(item, game::inParentSpace(item, gl))) continue;
        cancelReturn(f.returningMove, &f.returningCall);
        level_.music().playEffect(kSelectionSound);
        if (def.showOnPick) item->setVisible(true);
        // Has to follow cancelReturn, whose stopped callback would otherwise start the attention
        // loop over this frame.
        level_.mainTimeline()->gotoFrameAndPause(def.heldFrames[i]);
        f.current = static_cast<int>(i);
        f.dragging[i] = true;
        showItemHint(family, static_cast<int>(i));
        return true;
    }
    return false;
}

void Mechanics::showItemHint(int family, int item) {
    const FamilySpec& def = level_.definition().families[family];
    const auto i = static_cast<std::size_t>(item);
    // The flag list may be shorter than the items; those beyond its end use their own hint.
    const bool fromTarget = i < def.hintFromTarget.size() && def.hintFromTarget[i];
    Node* target = targetOf(family, item);
    if (fromTarget && target) {
        level_.showHand(target->getPosition() + def.hintOffset);
    } else {
        // Items past the last hint share it: with two hints, the item at index 3 gets hints[1].
        // The list needs at least one entry.
        level_.showHand(def.hints[std::min(i, def.hints.size() - 1)]);
    }
}

// A tool's return is one sequence, passed as `flight` alone; an item's is a move on the item plus
// a separate callback on the layer, and both have to stop.
void Mechanics::cancelReturn(ActionPtr& flight, ActionPtr* callback) {
    const ActionPtr& last = callback ? *callback : flight;
    // Worked out before anything is stopped or cleared, because `last` refers to one of the
    // pointers set to null below.
    const bool underWay = last && !last->isDone();
    if (flight) flight->stop();
    if (callback && *callback) (*callback)->stop();
    flight = nullptr;
    if (callback) *callback = nullptr;
    // What the cancelled callback would have written.
    if (underWay) level_.music().enableSceneTouch();
}

bool Mechanics::pickTool(int tool, Vec2 gl) {
    const ToolSpec& def = level_.definition().tools[tool];
    ToolState& t = state_.tools[tool];
    // The touch is tested on the node that stands in for the tool, which is the tool itself unless
    // the row has a pickThrough.
    if (!t.pickable || !game::hits(t.pickNode, game::inParentSpace(t.pickNode, gl))) return false;
    cancelReturn(t.returning);
    level_.music().playEffect(kSelectionSound);
    level_.mainTimeline()->gotoFrameAndPause(def.heldFrame);
    t.held = true;
    if (!def.pickThrough.empty()) {
        if (t.pickNode) t.pickNode->setVisible(false);
        if (t.node) t.node->setVisible(true);
    }
    level_.showHand(def.hint, def.hintTurn);
    // The tool is held either way; false just leaves the touch unclaimed.
    return def.claimsTouch;
}

void Mechanics::press(int index, Vec2 gl) {
    const LevelSpec& level = level_.definition();
    const PressSpec& def = level.presses[index];
    PressState& p = state_.presses[index];
    const Vec2 local = p.space ? p.space->convertToNodeSpace(gl) : level_.convertToNodeSpace(gl);
    if (!game::hits(p.node, local)) return;
    // The loop doesn't stop at the first armed flag: with times 1 and 2 both armed, one touch runs
    // the script for each.
    for (std::size_t time = 0; time < p.armed.size(); ++time) {
        if (!p.armed[time]) continue;
        level_.music().playEffect(def.sound.empty() ? level.pressSound : def.sound);
        // Disarmed before the script runs, so a second touch does nothing until the button is
        // armed again, which the script itself may do.
        p.armed[time] = false;
        level_.hideHand();
        LevelScript s = level_.script(static_cast<int>(time) + 1);
        if (def.press) def.press(s);
        s.runOn(p.runner);
    }
}

// --- touch moved

Node* Mechanics::dragged(const Thing& thing) const {
    if (thing.kind == Thing::Kind::Tool) {
        const ToolState& t = state_.tools[thing.index];
        // Both flags are needed; a drop, a finished rub or a return clears at least `held`, so the
        // rest of that touch no longer moves the tool.
        return t.pickable && t.held ? t.node : nullptr;
    }
    if (thing.kind == Thing::Kind::Family) {
        const FamilyState& f = state_.families[thing.index];
        const auto i = static_cast<std::size_t>(f.current);
        return f.pickable[i] && f.dragging[i] ? f.nodes[i] : nullptr;
    }
    return nullptr;
}

void Mechanics::moved(const Thing& thing, Vec2 gl) {
    Node* node = dragged(thing);
    if (!node) return;

    // The guard reads where the node was after the previous move.
    const bool takenAway = node->getPosition().y >= kTopBand && level_.topBandGuard();
    // A node left at y 550 by one move is sent home by the next, since 550 is past the band at
    // 544, instead of following the finger.
    if (takenAway) {
        if (thing.kind == Thing::Kind::Tool)
            returnTool(thing.index, true);
        else
            returnItem(thing.index, state_.families[thing.index].current);
    } else {
        node->setPosition(game::inParentSpace(node, gl));
    }
    level_.sparkle()->stopSystem();
    // A thing on its way home is out of the hand: it neither rubs nor lands this time.
    if (!takenAway) targetTest(thing, node);
}

void Mechanics::targetTest(const Thing& thing, Node* node) {
    if (thing.kind == Thing::Kind::Tool) {
        const int tool = thing.index;
        // Tested at each move, so a finger resting on the dirt adds nothing to the bar.
        if (!game::overlaps(node, state_.tools[tool].target)) return;
        if (level_.definition().tools[tool].kind == ToolKind::Rub)
            rub(tool);
        else
            drop(tool);
        return;
    }
    const int item = state_.families[thing.index].current;
    if (game::overlaps(node, targetOf(thing.index, item))) familyDrop(thing.index, item);
}

void Mechanics::rub(int index) {
    const ToolSpec& def = level_.definition().tools[index];
    ToolState& t = state_.tools[index];
    if (def.rubTurn) t.node->setRotation(*def.rubTurn);
    level_.hideHand();
    // The looping sound starts once per rub, not at each move; completeRub and returnTool clear
    // the flag when they stop the sounds.
    if (!state_.rubSoundOn) {
        state_.rubSoundOn = true;
        level_.music().playEffect(def.rubSound, true);
    }
    if (t.particle && !t.particle->isActive()) t.particle->resetSystem();
    if (!state_.bar1) return;
    // The move that fills the bar still counts as a rub move; the next one over the target
    // completes it.
    if (state_.bar1->getScaleX() < 1.0f) {
        countRubMove(def, t);
    } else {
        completeRub(index);
    }
}

void Mechanics::countRubMove(const ToolSpec& def, const ToolState& tool) {
    Node* fill = state_.bar1;
    for (const Change& c : tool.changes) {
        if (!c.node) continue;
        // Summed as an int and clamped before the cast, so a node at 0 with step -1 stays at 0
        // instead of wrapping to 255. From 255, 250 such moves leave 5, and completeRub sets the
        // final value.
        c.node->setOpacity(
            static_cast<std::uint8_t>(std::clamp(c.node->getOpacity() + c.step, 0, 255)));
    }
    // The sum is taken in double and stored back as the float scale.
    fill->setScaleX(static_cast<float>(static_cast<double>(fill->getScaleX()) + kRubStep));
    if (state_.bar) state_.bar->setVisible(true);
    // With a threshold of 0.5 the nodes vanish after about 125 moves, while the rub goes on until
    // the bar is full.
    if (def.hideThreshold >= 0.f && fill->getScaleX() > def.hideThreshold) {
        for (const Change& c : tool.changes)
            if (c.node) c.node->setVisible(false);
    }
}

void Mechanics::completeRub(int index) {
    const ToolSpec& def = level_.definition().tools[index];
    ToolState& t = state_.tools[index];
    // Comes before done(), whose completion sound would otherwise be cut off too.
    level_.music().stopAllEffect();
    // Emptied for the next rub, as the tools share one bar. returnTool leaves it alone, so a tool
    // let go halfway carries on from there.
    state_.bar1->setScaleX(0.f);
    if (state_.bar) state_.bar->setVisible(false);
    state_.rubSoundOn = false;
    for (const Change& c : t.changes) {
        if (!c.node) continue;
        if (def.hideThreshold >= 0.f) c.node->setVisible(false);
        c.node->setOpacity(c.finalOpacity);
    }
    if (def.rubTurn) t.node->setRotation(def.restTurn);
    if (t.particle) t.particle->stopSystem();
    level_.done();
    level_.burst();
    // Cleared before the script runs, so that its steps can offer the same tool again; with `held`
    // off, lifting the finger doesn't send the tool home.
    t.pickable = false;
    t.held = false;
    LevelScript s = level_.script(t.time);
    if (def.success) def.success(s);
    s.runOn(t.node);
}

void Mechanics::drop(int index) {
    const ToolSpec& def = level_.definition().tools[index];
    ToolState& t = state_.tools[index];
    level_.hideHand();
    if (def.burstOnDrop) level_.burst();
    // The tool stays where it met the target: ended() no longer returns it, and any further
    // movement is up to the success script.
    t.held = false;
    t.pickable = false;
    LevelScript s = level_.script(t.time);
    if (def.success) def.success(s);
    s.runOn(t.node);
}

void Mechanics::familyDrop(int family, int item) {
    const FamilySpec& def = level_.definition().families[family];
    FamilyState& f = state_.families[family];
    level_.hideHand();
    f.dragging[item] = false;
    f.pickable[item] = false;
    // Item 0 plays the move animation ending in "1"; the script then offers item 1 and loops the
    // attention animation ending in "2".
    const int number = item + 1;
    const bool last = item + 1 == static_cast<int>(f.nodes.size());
    LevelScript s = level_.script(number);
    s.play(def.movePrefix + std::to_string(number));
    if (def.dropSoundLoops) {
        s.soundLoop(def.dropSound).wait(def.dropWait).stopSounds();
    } else {
        s.sound(def.dropSound).wait(def.dropWait);
    }
    // The next item is offered after dropWait has passed, so it can't be picked through this
    // script while the move is still starting. The last item runs the finale instead.
    if (last) {
        if (def.finale) def.finale(s);
    } else {
        s.voice()
            .burst()
            .offerItem(family, item + 1)
            .loop(def.attentionPrefix + std::to_string(number + 1));
    }
    s.runOn(&level_);
}

// --- touch ended

void Mechanics::ended(const Thing& thing) {
    if (thing.kind == Thing::Kind::Tool) {
        // A tool already dropped or taken by the guard is no longer held, so it isn't sent home
        // twice.
        if (state_.tools[thing.index].held) returnTool(thing.index, false);
    } else if (thing.kind == Thing::Kind::Family) {
        FamilyState& f = state_.families[thing.index];
        if (f.dragging[static_cast<std::size_t>(f.current)]) returnItem(thing.index, f.current);
    }
}

void Mechanics::returnTool(int index, bool topBand) {
    const ToolSpec& def = level_.definition().tools[index];
    ToolState& t = state_.tools[index];
    loadAd& music = level_.music();
    music.disableSceneTouch();
    t.held = false;
    music.stopAllEffect();
    // The rub loop was stopped with the other sounds; were this left set, the next rub would be
    // silent.
    state_.rubSoundOn = false;
    level_.hideHand();
    if (t.particle) t.particle->stopSystem();
    if (!t.node) return;
    if (def.rubTurn) t.node->setRotation(def.restTurn);
    const bool swapBack = !def.pickThrough.empty();
    // With the default returnWait the callback comes 0.4 seconds after the release: 0.2 of flight
    // and 0.2 of rest.
    std::vector<ActionPtr> steps{moveTo(0.2, topBand ? def.guard : def.home)};
    if (def.returnWait > 0.0) steps.push_back(delayTime(def.returnWait));
    steps.push_back(callFunc([this, index, swapBack] {
        level_.mainTimeline()->play(level_.definition().tools[index].attention, true);
        level_.music().enableSceneTouch();
        if (swapBack) {
            const ToolState& back = state_.tools[index];
            if (back.pickNode) back.pickNode->setVisible(true);
            back.node->setVisible(false);
        }
    }));
    // Kept so that a new pick can stop the flight and its callback together.
    t.returning = sequence(std::move(steps));
    t.node->runAction(t.returning);
}

void Mechanics::returnItem(int family, int item) {
    const FamilySpec& def = level_.definition().families[family];
    FamilyState& f = state_.families[family];
    f.dragging[item] = false;
    level_.music().disableSceneTouch();
    level_.hideHand();
    // The flight runs on the item and the callback on the layer, so their 0.2 seconds must stay
    // equal for the attention loop to start on arrival. Touch comes back on even when the item has
    // no node.
    f.returningMove = moveTo(0.2, f.starts[item]);
    if (Node* n = f.nodes[item]) n->runAction(f.returningMove);
    const std::string attention = def.attentionPrefix + std::to_string(item + 1);
    f.returningCall = sequence({delayTime(0.2), callFunc([this, attention] {
                                    level_.mainTimeline()->play(attention, true);
                                    level_.music().enableSceneTouch();
                                })});
    level_.runAction(f.returningCall);
}
