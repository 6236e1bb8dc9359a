/*
 * Runs the gate in two stages. While holding_ is set the button is held and the bar fills; letting
 * go or sliding off undoes that, and a full hold leads to showChoices, which sets choosing_ for
 * good. From then on began compares the tapped number with number_, and a tap on a number ends the
 * gate, right or wrong.
 */
#include "base/ParentalGate.h"

#include <algorithm>
#include <cstdlib>
#include <string>

#include "base/Factory.h"
#include "base/FamilySettings.h"
#include "base/NodeUtil.h"
#include "engine/core/Log.h"
#include "engine/scene/Sprite.h"

using namespace engine;

namespace {

constexpr float kChoiceY = 300.f;
// Centres 150 apart, even about x 480. A larger kChoices needs more values here, or the extra
// pictures would stand at x 0.
constexpr std::array<float, ParentalGate::kChoices> kChoiceX = {255.f, 405.f, 555.f, 705.f};

std::string numberPicture(int n) {
    return "family/number" + std::to_string(n) + ".png";
}

}  // namespace

std::shared_ptr<ParentalGate> ParentalGate::create(std::function<void()> passed) {
    return game::createInitialised<ParentalGate>(std::move(passed));
}

bool ParentalGate::init(std::function<void()> passed) {
    if (!initAsk("ParentalGate")) return false;
    passed_ = std::move(passed);
    addPicture("family/panel.png", {480.f, 320.f}, "gatePanel");
    addPicture("family/gateTitle.png", {480.f, 500.f}, "gateTitle", 2);
    hint_ = addPicture("family/gateHint.png", {480.f, 442.f}, "gateHint", 2);
    close_ = addPicture("family/close.png", {770.f, 505.f}, "gateClose", 2);
    hold_ = addPicture("family/hold.png", {480.f, 300.f}, "gateHold", 2);
    bar_ = addPicture("family/barFrame.png", {480.f, 160.f}, "gateBar", 2);
    fill_ = addPicture("family/barFill.png", {296.f, 160.f}, "gateFill", 3);
    // Anchored at its left edge, the fill grows rightwards from x 296 as its x scale goes from 0
    // to 1.
    fill_->setAnchorPoint({0.f, 0.5f});
    fill_->setScaleX(0.f);
    for (int i = 0; i < kChoices; ++i) {
        // The picture of 1 only holds the place; showChoices sets the real numbers before it shows
        // them.
        choices_[i] = addPicture(numberPicture(1), {kChoiceX[i], kChoiceY}, "gateChoice", 2);
        choices_[i]->setVisible(false);
    }
    music_.playEffect("sounds/family/grownUps.mp3");
    return true;
}

void ParentalGate::began(Vec2 p) {
    if (game::hitsIfVisible(close_, p)) return finish("closed");
    if (choosing_) {
        for (int i = 0; i < kChoices; ++i) {
            if (!game::hitsIfVisible(choices_[i], p)) continue;
            if (shown_[i] != number_) return finish("wrong number");
            // The gate is finished before the callback runs, so passed_ may lay another question
            // or change the scene.
            finish("passed");
            if (passed_) passed_();
            return;
        }
        // A tap beside the numbers must stop here: hits does not look at visibility, so the hidden
        // hold button below would start a new hold.
        return;
    }
    if (!holding_ && game::hits(hold_, p)) startHold();
}

void ParentalGate::moved(Vec2 p) {
    // A finger that slides off the button lets go of it.
    if (holding_ && !game::hits(hold_, p)) stopHold();
}

void ParentalGate::ended() {
    if (holding_) stopHold();
}

void ParentalGate::startHold() {
    // From 1 to 9 and drawn anew for each hold, so after a broken hold the number heard last is
    // the one that counts.
    number_ = 1 + std::rand() % 9;
    music_.playEffect("sounds/family/number" + std::to_string(number_) + ".mp3");
    fill_->setScaleX(0.f);
    fill_->runAction(scaleTo(kHoldSeconds, 1.f, 1.f));
    holding_ = sequence({delayTime(kHoldSeconds), callFunc([this] { showChoices(); })});
    runAction(holding_);
}

void ParentalGate::stopHold() {
    holding_->stop();
    holding_.reset();
    fill_->stopAllActions();
    fill_->setScaleX(0.f);
}

void ParentalGate::showChoices() {
    // Cleared so that lifting the finger after a full hold does not reach stopHold.
    holding_.reset();
    choosing_ = true;
    hold_->setVisible(false);
    bar_->setVisible(false);
    fill_->setVisible(false);
    // The spoken number and three others, in an order of chance.
    std::array<int, 9> all = {1, 2, 3, 4, 5, 6, 7, 8, 9};
    std::swap(all[0], all[number_ - 1]);
    // Slot 0 keeps the answer while slots 1 to 3 draw from the rest without repeats. For 7 the row
    // starts as 7 2 3 4 5 6 1 8 9; draws of 5, 0 and 5 make its first four 7 1 3 9, and an
    // answerAt of 2 then gives 3 1 7 9.
    for (int i = 1; i < kChoices; ++i) std::swap(all[i], all[i + std::rand() % (9 - i)]);
    const int answerAt = std::rand() % kChoices;
    std::swap(all[0], all[answerAt]);
    for (int i = 0; i < kChoices; ++i) {
        shown_[i] = all[i];
        choices_[i]->setTexture(numberPicture(all[i]));
        // Scripts tap the right one by name, as a grown-up who heard the number would.
        choices_[i]->setName(all[i] == number_ ? "gateAnswer" : "gateChoice");
        choices_[i]->setVisible(true);
    }
    logInfo("ParentalGate: the numbers %d %d %d %d", shown_[0], shown_[1], shown_[2], shown_[3]);
}

namespace game {

// With the gate on but no scene running, nothing is shown and the callback does not run.
void askParent(std::function<void()> then) {
    if (!familySettings().parentalGate) {
        if (then) then();
        return;
    }
    showOverScene(ParentalGate::create(std::move(then)));
}

}  // namespace game
