#include "levels/LevelScript.h"

#include "engine/layout/Timeline.h"
#include "engine/scene/Node.h"
#include "levels/CleaningLevel.h"

using namespace engine;

LevelScript& LevelScript::play(std::string animation) {
    steps_.push_back(callFunc([this_level = &level_, a = std::move(animation)] {
        this_level->mainTimeline()->play(a, false);
    }));
    return *this;
}

LevelScript& LevelScript::loop(std::string animation) {
    steps_.push_back(
        callFunc([l = &level_, a = std::move(animation)] { l->mainTimeline()->play(a, true); }));
    return *this;
}

LevelScript& LevelScript::frame(int f) {
    steps_.push_back(callFunc([l = &level_, f] { l->mainTimeline()->gotoFrameAndPause(f); }));
    return *this;
}

LevelScript& LevelScript::playOn(Timeline* timeline, std::string animation, bool looping) {
    steps_.push_back(callFunc([timeline, a = std::move(animation), looping] {
        if (timeline) timeline->play(a, looping);
    }));
    return *this;
}

LevelScript& LevelScript::sound(std::string file) {
    steps_.push_back(
        callFunc([l = &level_, f = std::move(file)] { l->music().playEffect(f, false); }));
    return *this;
}

LevelScript& LevelScript::soundLoop(std::string file) {
    steps_.push_back(
        callFunc([l = &level_, f = std::move(file)] { l->music().playEffect(f, true); }));
    return *this;
}

LevelScript& LevelScript::stopSounds() {
    steps_.push_back(callFunc([l = &level_] { l->music().stopAllEffect(); }));
    return *this;
}

LevelScript& LevelScript::wait(double seconds) {
    steps_.push_back(delayTime(seconds));
    return *this;
}

LevelScript& LevelScript::done() {
    steps_.push_back(callFunc([l = &level_] { l->done(); }));
    return *this;
}

LevelScript& LevelScript::burst() {
    steps_.push_back(callFunc([l = &level_] { l->burst(); }));
    return *this;
}

LevelScript& LevelScript::voice() {
    steps_.push_back(callFunc([l = &level_] { l->voice(); }));
    return *this;
}

LevelScript& LevelScript::offerTool(int tool) {
    steps_.push_back(callFunc([l = &level_, tool] { l->setToolPickable(tool, true); }));
    return *this;
}

LevelScript& LevelScript::offerItem(int family, int item) {
    steps_.push_back(
        callFunc([l = &level_, family, item] { l->setItemPickable(family, item, true); }));
    return *this;
}

LevelScript& LevelScript::storeStarts(int family) {
    steps_.push_back(callFunc([l = &level_, family] { l->storeStartPositions(family); }));
    return *this;
}

LevelScript& LevelScript::arm(int press) {
    steps_.push_back(callFunc([l = &level_, press] { l->arm(press); }));
    return *this;
}

LevelScript& LevelScript::show(std::string name) {
    steps_.push_back(callFunc([l = &level_, n = std::move(name)] {
        if (Node* node = l->node(n)) node->setVisible(true);
    }));
    return *this;
}

LevelScript& LevelScript::hide(std::string name) {
    steps_.push_back(callFunc([l = &level_, n = std::move(name)] {
        if (Node* node = l->node(n)) node->setVisible(false);
    }));
    return *this;
}

LevelScript& LevelScript::handAt(Vec2 where) {
    steps_.push_back(callFunc([l = &level_, where] { l->showHand(where); }));
    return *this;
}

LevelScript& LevelScript::then(std::function<void()> step) {
    steps_.push_back(callFunc(std::move(step)));
    return *this;
}

void LevelScript::runOn(Node* node) const {
    if (node) node->runAction(build());
}
