/*
 * Guides a child through a level: it speaks the task as a stage begins, wiggles the right thing
 * when one that must wait is touched, and after a quiet spell glides the hand pointer from the
 * thing to its place. Touches reset the idle time and stop both animations; update() advances the
 * timers and decides when hint() runs. The hand and the wiggled node belong to the level, so their
 * state is saved at the start of an animation and put back at its end.
 */
#include "levels/Guidance.h"

#include <cmath>
#include <numbers>

#include "base/AskLayer.h"
#include "base/FamilySettings.h"
#include "base/NodeUtil.h"
#include "engine/core/Trace.h"
#include "engine/scene/Node.h"
#include "levels/CleaningLevel.h"

using namespace engine;

namespace {
// The whole parent chain counts, and a zero scale hides a node as surely as its flag does. Opacity
// is not looked at, and null gives true, so callers test the pointer first.
bool shown(const Node* n) {
    for (; n; n = n->getParent())
        if (!n->isVisible() || n->getScaleX() == 0.f || n->getScaleY() == 0.f) return false;
    return true;
}

Vec2 centreOf(const Node* n) {
    return n->getWorldBoundingBox().center();
}
}  // namespace

bool Guidance::on() {
    return game::familySettings().guidance;
}

void Guidance::stageBegins(Thing thing) {
    if (!on()) return;
    idle_ = 0.0;
    const std::string& line = level_.definition().taskLine(thing);
    if (!line.empty()) level_.music().playEffect(line);
}

// Does not ask on(), so the hand and the node are put back even if guidance was switched off in
// mid-animation. It has to run before touchBegan, which would otherwise save a half-swung rotation
// as the resting one.
void Guidance::touchBegins() {
    idle_ = 0.0;
    endGlide();
    endWiggle();
}

// The claim is stored before the early returns because update() holds hints back while a claimed
// touch lasts.
void Guidance::touchBegan(Vec2 world, bool claimed) {
    touching_ = claimed;
    if (!on() || level_.promotionLock()) return;
    const CleaningLevel::Offer offer = level_.currentOffer();
    if (!offer.pick || offer.kind == CleaningLevel::Offer::Kind::None) return;
    if (game::hits(offer.pick, game::inParentSpace(offer.pick, world)) || !waitingThingAt(world))
        return;
    level_.music().playEffect(kNotYetSound);
    wiggle_ = {offer.pick, offer.pick->getRotation(), 0.0};
    trace::emit("guidance", {{"what", "not_yet"}, {"node", offer.pick->getName()}});
}

void Guidance::touchEnded() {
    touching_ = false;
    idle_ = 0.0;
}

// One of the level's things that waits for a later stage, shown where the touch is.
bool Guidance::waitingThingAt(Vec2 world) const {
    const LevelSpec& def = level_.definition();
    auto at = [&](const Node* n) {
        return n && shown(n) && game::hits(n, game::inParentSpace(n, world));
    };
    for (std::size_t i = 0; i < def.tools.size(); ++i)
        if (!level_.isToolPickable(static_cast<int>(i)) && at(level_.toolNode(static_cast<int>(i))))
            return true;
    for (std::size_t f = 0; f < def.families.size(); ++f)
        for (std::size_t i = 0; i < def.families[f].items.size(); ++i)
            if (!level_.isItemPickable(static_cast<int>(f), static_cast<int>(i)) &&
                at(level_.itemNode(static_cast<int>(f), static_cast<int>(i))))
                return true;
    // A press waits only if none of its times is armed; for one with four times, a single armed
    // time rules it out.
    for (std::size_t p = 0; p < def.presses.size(); ++p) {
        bool armed = false;
        for (int time = 1; time <= def.presses[p].times; ++time)
            armed = armed || level_.isArmed(static_cast<int>(p), time);
        if (!armed && at(level_.node(def.presses[p].node))) return true;
    }
    return false;
}

void Guidance::update(double dt) {
    if (!on()) return;
    idle_ += dt;
    sinceHint_ += dt;
    if (wiggle_.node) {
        wiggle_.t += dt;
        if (wiggle_.t >= kWiggleSeconds) {
            endWiggle();
        } else {
            // Two sine swings fit into kWiggleSeconds while the fade falls to zero: the first
            // peak, at 1/8 of the time, reaches 7/8 of kWiggleDegrees, the second, at 5/8, only
            // 3/8.
            const double fade = 1.0 - wiggle_.t / kWiggleSeconds;
            const double swing =
                std::sin(2.0 * std::numbers::pi * wiggle_.t / (kWiggleSeconds / 2));
            wiggle_.node->setRotation(wiggle_.rotation +
                                      static_cast<float>(kWiggleDegrees * swing * fade));
        }
    }
    // A negative time means no glide. Past kGlideSeconds the factor stays at 1, so the hand rests
    // on its goal until the pause is over.
    if (glide_.t >= 0.0) {
        glide_.t += dt;
        Node* hand = level_.handPointer();
        if (glide_.t >= kGlideSeconds + kGlideRestSeconds) {
            endGlide();
        } else if (hand) {
            const float k = static_cast<float>(std::min(1.0, glide_.t / kGlideSeconds));
            hand->setPosition(glide_.from + (glide_.to - glide_.from) * k);
        }
    }
    // The decoration screen is a stage of its own, begun when its picker is on offer.
    if (!decorating_ && level_.currentOffer().kind == CleaningLevel::Offer::Kind::Decoration) {
        decorating_ = true;
        idle_ = 0.0;
        const std::string& line = level_.definition().decoration.taskLine;
        if (!line.empty()) level_.music().playEffect(line);
    }
    // hint() leaves idle_ alone, so while nobody touches, kRepeatSeconds alone spaces the later
    // hints.
    if (touching_ || idle_ < kIdleSeconds || sinceHint_ < kRepeatSeconds) return;
    if (level_.promotionLock()) return;
    // A family's question over the room is what the child is asked now; the task can wait until
    // the room is back.
    if (game::questionUp()) {
        // Starting again from zero gives the child the full idle time once the question is gone.
        idle_ = 0.0;
        return;
    }
    hint();
}

void Guidance::hint() {
    using Kind = CleaningLevel::Offer::Kind;
    const CleaningLevel::Offer offer = level_.currentOffer();
    const LevelSpec& def = level_.definition();
    std::string line;
    switch (offer.kind) {
        case Kind::Tool:
            line = def.taskLine(tool(offer.index));
            break;
        case Kind::Item:
            line = def.taskLine(family(offer.index));
            break;
        case Kind::Press:
            line = def.taskLine(press(offer.index));
            break;
        case Kind::Decoration:  // from a category's button to where its picture goes
            line = def.decoration.taskLine;
            break;
        default:
            return;
    }
    Node* hand = level_.handPointer();
    // Leaving before sinceHint_ is reset lets the next update try again.
    if (!offer.pick || !hand || !shown(offer.pick)) return;
    sinceHint_ = 0.0;
    // A press shows the hand coming down onto the button; the rest go from the thing to its
    // place.
    const Vec2 pick = level_.convertToNodeSpace(centreOf(offer.pick));
    // Without a target, a button at (300, 200) gets a glide from (300, 290) down to it.
    const Vec2 to = offer.target ? level_.convertToNodeSpace(centreOf(offer.target)) : pick;
    const Vec2 from = offer.target ? pick : pick + Vec2{0.f, 90.f};
    // Saved before the hand is changed, since a story may have placed it itself, as handAt does
    // for the tap.
    glide_ = {from, to, 0.0, hand->getPosition(), hand->getRotation(), hand->isVisible()};
    hand->setRotation(0.f);
    hand->setPosition(from);
    hand->setVisible(true);
    if (!line.empty()) level_.music().playEffect(line);
    trace::emit("guidance", {{"what", "hint"},
                             {"line", line},
                             {"from", std::vector<double>{from.x, from.y}},
                             {"to", std::vector<double>{to.x, to.y}}});
}

void Guidance::endGlide() {
    // Without this test, a touch with no glide running would move the hand to an outdated
    // position.
    if (glide_.t < 0.0) return;
    glide_.t = -1.0;
    if (Node* hand = level_.handPointer()) {
        hand->setPosition(glide_.position);
        hand->setRotation(glide_.rotation);
        hand->setVisible(glide_.visible);
    }
}

void Guidance::endWiggle() {
    if (!wiggle_.node) return;
    wiggle_.node->setRotation(wiggle_.rotation);
    wiggle_.node = nullptr;
}
