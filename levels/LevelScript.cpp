/*
 * Collects a level's steps in steps_ and returns the script from each step call, so calls chain in
 * running order. The steps act later, when build() has joined them into a sequence and a node runs
 * it. The callbacks made here therefore hold the level's address and copies of their arguments,
 * not the script, which may be gone by then; the level has to outlive the action.
 */
#include "levels/LevelScript.h"

#include "base/FamilySettings.h"
#include "base/NodeUtil.h"
#include "engine/layout/Timeline.h"
#include "engine/scene/Node.h"
#include "engine/scene/Sprite.h"
#include "levels/CleaningLevel.h"

using namespace engine;

LevelScript& LevelScript::then(std::function<void()> step) {
    steps_.push_back(callFunc(std::move(step)));
    return *this;
}

LevelScript& LevelScript::play(std::string animation) {
    return then([l = &level_, a = std::move(animation)] { l->mainTimeline()->play(a, false); });
}

LevelScript& LevelScript::play(std::string animation, double thenWait) {
    // The wait counts from the animation's start, so a wait shorter than the animation lets the
    // next step begin while it still plays.
    return play(std::move(animation)).wait(thenWait);
}

LevelScript& LevelScript::loop(std::string animation) {
    return then([l = &level_, a = std::move(animation)] { l->mainTimeline()->play(a, true); });
}

LevelScript& LevelScript::frame(int f) {
    return then([l = &level_, f] { l->mainTimeline()->gotoFrameAndPause(f); });
}

LevelScript& LevelScript::playOn(Timeline* timeline, std::string animation, bool looping) {
    return then([timeline, a = std::move(animation), looping] {
        // The timeline is a plain pointer fixed when the script is written; a null one makes the
        // step do nothing.
        if (timeline) timeline->play(a, looping);
    });
}

LevelScript& LevelScript::sound(std::string file) {
    return then([l = &level_, f = std::move(file)] { l->music().playEffect(f, false); });
}

LevelScript& LevelScript::soundLoop(std::string file) {
    return then([l = &level_, f = std::move(file)] { l->music().playEffect(f, true); });
}

LevelScript& LevelScript::stopSounds() {
    return then([l = &level_] { l->music().stopAllEffect(); });
}

LevelScript& LevelScript::wait(double seconds) {
    steps_.push_back(delayTime(seconds));
    return *this;
}

LevelScript& LevelScript::done() {
    return then([l = &level_] { l->done(); });
}

LevelScript& LevelScript::burst() {
    return then([l = &level_] { l->burst(); });
}

LevelScript& LevelScript::line(std::string plain, std::string guided) {
    return then([l = &level_, plain = std::move(plain), guided = std::move(guided)] {
        // The setting is read when the step runs, so a change made after the script was built
        // still counts.
        const std::string& file = game::familySettings().guidance ? guided : plain;
        if (!file.empty()) l->music().playEffect(file, false);
    });
}

LevelScript& LevelScript::voice() {
    return then([l = &level_] { l->voice(); });
}

LevelScript& LevelScript::cheer() {
    return done().burst().voice();
}

LevelScript& LevelScript::work(std::string animation, std::string loopingSound, double seconds) {
    return play(std::move(animation)).soundLoop(std::move(loopingSound)).wait(seconds).stopSounds();
}

LevelScript& LevelScript::characterLoop() {
    return then([l = &level_] { l->charAni(); });
}

LevelScript& LevelScript::offerTool(int tool, int time) {
    return then([l = &level_, tool, time] {
        // `time` is kept with the tool and comes back as time() in its success script.
        l->setToolPickable(tool, true, time);
        // The `::` is needed because the parameter hides the function that makes the Thing.
        l->stageBegins(::tool(tool));
    });
}

LevelScript& LevelScript::offerItem(int family, int item) {
    return then([l = &level_, family, item] {
        // Items count from 0 here, while their animations are numbered from 1.
        l->setItemPickable(family, item, true);
        if (item == 0) l->stageBegins(::family(family));  // the next items are the same stage
    });
}

LevelScript& LevelScript::storeStarts(int family) {
    return then([l = &level_, family] { l->storeStartPositions(family); });
}

LevelScript& LevelScript::arm(int press, int time) {
    return then([l = &level_, press, time] {
        l->arm(press, time);
        l->stageBegins(::press(press));
    });
}

LevelScript& LevelScript::handAt(Vec2 where, std::optional<float> turn) {
    return then([l = &level_, where, turn] { l->showHand(where, turn); });
}

LevelScript& LevelScript::moveTo(Vec2 where, double seconds) {
    // Qualified, since the member of the same name hides the engine's function. Unlike a callback,
    // this step takes up its seconds in the sequence.
    steps_.push_back(engine::moveTo(seconds, where));
    return *this;
}

LevelScript& LevelScript::fadeOut(double seconds) {
    steps_.push_back(engine::fadeOut(seconds));
    return *this;
}

LevelScript& LevelScript::nodeStep(std::string name, std::function<void(Node&)> change) {
    return then([l = &level_, n = std::move(name), change = std::move(change)] {
        // Looked up when the step runs; a name that finds no node skips the change and the script
        // goes on.
        if (Node* node = l->node(n)) change(*node);
    });
}

LevelScript& LevelScript::show(std::string name) {
    return nodeStep(std::move(name), [](Node& n) { n.setVisible(true); });
}

LevelScript& LevelScript::hide(std::string name) {
    return nodeStep(std::move(name), [](Node& n) { n.setVisible(false); });
}

LevelScript& LevelScript::picture(std::string name, std::string file) {
    return nodeStep(std::move(name), [file = std::move(file)](Node& n) {
        // A node that isn't a sprite is left as it is.
        if (auto* sprite = dynamic_cast<Sprite*>(&n)) sprite->setTexture(file);
    });
}

LevelScript& LevelScript::opacity(std::string name, std::uint8_t value) {
    return nodeStep(std::move(name), [value](Node& n) { n.setOpacity(value); });
}

LevelScript& LevelScript::place(std::string name, Vec2 where) {
    return nodeStep(std::move(name), [where](Node& n) { n.setPosition(where); });
}

LevelScript& LevelScript::restartParticle(std::string name) {
    return nodeStep(std::move(name), [](Node& n) { game::restartEmitting(&n); });
}

LevelScript& LevelScript::start(std::function<Node*()> runner, const ScriptBuilder& steps) {
    // The inner steps are written now, with the outer script's time, so time() answers the same in
    // both. Their action starts when the outer script reaches this step, and the outer one doesn't
    // wait for it.
    LevelScript inner(level_, time_);
    if (steps) steps(inner);
    return then([runner = std::move(runner), action = inner.build()] {
        if (Node* n = runner()) n->runAction(action);
    });
}

LevelScript& LevelScript::onLayer(const ScriptBuilder& steps) {
    return start([l = &level_]() -> Node* { return l; }, steps);
}

LevelScript& LevelScript::on(std::string name, const ScriptBuilder& steps) {
    return start([l = &level_, n = std::move(name)] { return l->node(n); }, steps);
}

LevelScript& LevelScript::endLevel() {
    return then([l = &level_] { l->endOfLevel(); });
}

void LevelScript::runOn(Node* node) const {
    // With no node, none of the steps run, including one that would offer the next thing.
    if (node) node->runAction(build());
}
