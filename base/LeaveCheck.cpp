/*
 * Builds the pictures of the question and turns a tap into stay or leave, relying on AskLayer for
 * the timer, the touches and the removal.
 */
#include "base/LeaveCheck.h"

#include "base/Factory.h"
#include "base/NodeUtil.h"
#include "engine/scene/Sprite.h"

using namespace engine;

std::shared_ptr<LeaveCheck> LeaveCheck::create(std::function<void()> leave) {
    return game::createInitialised<LeaveCheck>(std::move(leave));
}

bool LeaveCheck::init(std::function<void()> leave) {
    if (!initAsk("LeaveCheck")) return false;
    leave_ = std::move(leave);
    addPicture("family/panel.png", {480.f, 320.f}, "leavePanel");
    addPicture("family/leaveDoor.png", {480.f, 420.f}, "leaveDoor", 2);
    tick_ = addPicture("family/tick.png", {330.f, 230.f}, "leaveTick", 2);
    cross_ = addPicture("family/cross.png", {630.f, 230.f}, "leaveCross", 2);
    music_.playEffect("sounds/family/leaveRoom.mp3");
    return true;
}

void LeaveCheck::began(Vec2 p) {
    if (game::hits(cross_, p)) return finish("stay");
    // A tap anywhere else leaves the question up; it has only restarted the timeout.
    if (!game::hits(tick_, p)) return;
    music_.playEffect(kSelectionSound);
    // Finished before leave_ runs, so the question no longer counts as up when the callback acts.
    finish("leave");
    if (leave_) leave_();
}
