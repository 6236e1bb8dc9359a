/*
 * Plays the game by sending touches and stepping the headless backend. run() goes through the
 * menus, then loops: playLevel() finishes the running level, and the dialog's next button brings
 * the following one. playLevel() reads the level's current offer, carries it out as a tap or a
 * drag, and judges most moves by whether the offer has changed. Waits and budgets are measured in
 * game time, not wall time. The first failure is stored through fail(), and its false result is
 * passed up to the caller of run().
 */
#include "app/Autoplay.h"

#include <cstdio>
#include <functional>
#include <type_traits>
#include <typeinfo>

#include "engine/director/Director.h"
#include "engine/headless/HeadlessBackend.h"
#include "engine/layout/Timeline.h"
#include "engine/runner/ScriptRunner.h"
#include "engine/scene/Scene.h"
#include "engine/scene/Sprite.h"
#include "levels/CleaningLevel.h"
#include "levels/Levels.h"
#include "progress/LevelUp.h"

using namespace engine;

namespace {

constexpr double kPatience = 60.0;  // game seconds to wait for something to be offered

Director& director() {
    return Director::instance();
}

std::string sceneName() {
    Scene* s = director().getRunningScene();
    return s ? s->getName() : std::string();
}

// Steps frames until `ready` holds (false after `seconds` of game time).
bool waitFor(const std::function<bool()>& ready, double seconds = kPatience) {
    // Game seconds become a frame count: 60 s at an interval of 1/30 s is about 1800 frames.
    const int frames = static_cast<int>(seconds / director().getAnimationInterval());
    for (int i = 0; i < frames && !director().hasEnded(); ++i) {
        if (ready()) return true;
        headless::stepFrames(1);
    }
    // The loop tests before each step, so this last test catches a condition that came true on the
    // final frame.
    return ready();
}

bool settledOn(const std::string& scene) {
    // The name alone is not enough: the transition must be over too before a caller goes on to
    // tap.
    return waitFor([&] { return sceneName() == scene && !director().isInTransition(); });
}

Vec2 centre(const Node* n) {
    return n->getWorldBoundingBox().center();
}

void tap(Vec2 p) {
    // Both phases are sent without stepping a frame in between.
    headless::touch(TouchPhase::Began, p);
    headless::touch(TouchPhase::Ended, p);
}

template <class T>
T* layerOfType() {
    Scene* s = director().getRunningScene();
    if (!s) return nullptr;
    // Looks at direct children only and returns the first match; unlike childOfType, it also
    // accepts classes derived from T.
    for (const auto& c : s->getChildren())
        if (auto* t = dynamic_cast<T*>(c.get())) return t;
    return nullptr;
}

// Asked every frame of a wait, over every child of a level: an exact type test of a final
// class costs a few instructions a child where a failing dynamic_cast walks the hierarchy.
template <class T>
T* childOfType(Node* parent) {
    // A final class has no subclasses, so the exact test below finds the same nodes a dynamic_cast
    // would.
    static_assert(std::is_final_v<T>, "childOfType matches the exact type only");
    if (!parent) return nullptr;
    for (const auto& c : parent->getChildren()) {
        const Node& child = *c;  // (typeid of a plain reference: no call inside it)
        if (typeid(child) == typeid(T)) return static_cast<T*>(c.get());
    }
    return nullptr;
}

// Drags from `from` towards `to` in small steps, until `finished` holds, then lifts.
bool dragUntil(Vec2 from, Vec2 to, const std::function<bool()>& finished, int steps = 12) {
    headless::touch(TouchPhase::Began, from);
    // The cast to float matters: step 3 of 12 gives 0.25 of the way, where integer division would
    // give 0 until the last step. Moves stop as soon as the job is done.
    for (int i = 1; i <= steps && !finished(); ++i)
        headless::touch(TouchPhase::Moved, from + (to - from) * (static_cast<float>(i) / steps));
    // Rubbing counts move events over the dirt: keep scrubbing until the job is done.
    for (int i = 0; i < 400 && !finished(); ++i)
        headless::touch(TouchPhase::Moved, to + Vec2{i % 2 == 0 ? 3.f : -3.f, 0.f});
    // Read before the lift, so a change caused by the Ended event itself is not counted.
    const bool ok = finished();
    headless::touch(TouchPhase::Ended, to);
    return ok;
}

}  // namespace

bool Autoplay::fail(std::string why) {
    // Returns false so that callers can record the reason and leave in one statement.
    failure_ = std::move(why);
    return false;
}

bool Autoplay::run() {
    if (!settledOn("MainMenu")) return fail("the main menu never came");
    headless::advance(3.0);  // its entry sequence
    Node* play = findTopmostNode("playBtn", true);
    if (!play) return fail("no play button in the main menu");
    tap(centre(play));
    if (!settledOn("GamePlaySceneSelection")) return fail("the play button led nowhere");
    headless::advance(1.2);  // the buttons come alive 1 s after the fade
    Node* first = findTopmostNode("select1", true);
    if (!first) return fail("no level 1 button in the level selection");
    tap(centre(first));

    CleaningLevel* finished = nullptr;  // the level whose next button was tapped last
    double total = 0.0;
    for (int number = 1;; ++number) {
        if (!waitFor([] { return !director().isInTransition(); })) return fail("stuck in a fade");
        const auto notStarted = [number] {
            return "level " + std::to_string(number) + " did not start (" + sceneName() + ")";
        };
        // Must come before the comparison below: in the first round `finished` is null, so a
        // missing level would equal it and use up the whole budget before failing.
        if (!layerOfType<CleaningLevel>()) return fail(notStarted());
        // The same level still there: its next button did nothing (a picture of no size, say).
        // Waiting out the budget makes that the next level's failure, not an endless loop.
        if (layerOfType<CleaningLevel>() == finished &&
            !waitFor([finished] { return layerOfType<CleaningLevel>() != finished; },
                     kLevelBudgetSeconds))
            return fail("level " + std::to_string(number) + " did not start within " +
                        std::to_string(static_cast<int>(kLevelBudgetSeconds)) +
                        " s of game time after the next button of level " +
                        std::to_string(number - 1));
        // Asked again because the wait above also ends when the old level has gone and no new one
        // has taken its place.
        if (!layerOfType<CleaningLevel>()) return fail(notStarted());
        double seconds = 0.0;
        // playLevel() has already recorded the reason, so it is not overwritten here.
        if (!playLevel(number, seconds)) return false;
        // Remembered only to compare addresses in the next round; it is not dereferenced.
        finished = layerOfType<CleaningLevel>();
        // An early stop counts as success but skips the total line.
        if (stopped_) return true;
        total += seconds;
        LevelUp* dialog = childOfType<LevelUp>(layerOfType<CleaningLevel>());
        Node* next = dialog ? dialog->findDescendant("next") : nullptr;
        // A missing or hidden next button is the proper ending on the last level and a failure on
        // an earlier one; the check further down covers the opposite case.
        if (!next || !next->isVisible()) {
            if (number < levelCount())
                return fail("level " + std::to_string(number) + "'s dialog offers no next level");
            char line[64];
            std::snprintf(line, sizeof line, "total: %.1f s", total);
            report_(line);
            return true;
        }
        if (number == levelCount())
            return fail("the last level's dialog still offers a next level");
        tap(centre(next));
    }
}

bool Autoplay::playLevel(int number, double& seconds) {
    // The running scene must hold a CleaningLevel; run() has made sure of it before calling.
    CleaningLevel* level = layerOfType<CleaningLevel>();
    const double start = director().getTime();
    using Kind = CleaningLevel::Offer::Kind;
    int stalls = 0;
    while (!director().hasEnded()) {
        // Checked between moves, so a drag or wait already under way finishes first.
        if (director().getTime() - start > kLevelBudgetSeconds)
            return fail("level " + std::to_string(number) + " (" + sceneName() +
                        ") was not finished within " +
                        std::to_string(static_cast<int>(kLevelBudgetSeconds)) + " s of game time");
        if (LevelUp* dialog = childOfType<LevelUp>(level)) {
            // The dialog exists before it takes touches. Waiting here lets run() tap its next
            // button at once, and the level's time includes this wait.
            if (!waitFor([dialog] { return dialog->touchEnabled(); }, 5.0))
                return fail("the level-complete dialog never answered");
            seconds = director().getTime() - start;
            char line[96];
            std::snprintf(line, sizeof line, "level %d: %.1f s", number, seconds);
            report_(line);
            return true;
        }
        if (!waitFor([level] {
                return childOfType<LevelUp>(level) || level->currentOffer().kind != Kind::None;
            }))
            return fail("level " + std::to_string(number) + ": nothing was offered for a minute");
        // Back to the top of the loop, where the dialog branch ends the level.
        if (childOfType<LevelUp>(level)) continue;
        // The assignment is intended: it marks the run as stopped and returns true, leaving
        // `seconds` as the caller set it.
        if (stopWhen_ && stopWhen_()) return stopped_ = true;
        const CleaningLevel::Offer offer = level->currentOffer();
        // Progress means that the kind, the picked node or the index differs from the copy taken
        // above; a changed target alone does not count.
        const auto same = [level, offer] {
            const auto now = level->currentOffer();
            return now.kind == offer.kind && now.pick == offer.pick && now.index == offer.index;
        };
        bool ok = true;
        switch (offer.kind) {
            case Kind::Tool:
            case Kind::Item:
                if (!offer.pick || !offer.target) return fail("an offer without a node");
                ok = dragUntil(centre(offer.pick), centre(offer.target), [&] { return !same(); });
                break;
            case Kind::Press:
            case Kind::Tick:
                tap(centre(offer.pick));
                // Tested straight after the tap. If the offer changes only later, this round
                // counts as a stall, but the next one reads the new offer and carries on.
                ok = !same();
                break;
            case Kind::Decoration: {
                tap(centre(offer.pick));
                Node* choice = nullptr;
                // There is no break, so the last visible sprite with a tag of 0 or more is chosen.
                for (const auto& c : level->picker()->getChildren())
                    if (c->isVisible() && c->getTag() >= 0 && dynamic_cast<Sprite*>(c.get()))
                        choice = c.get();
                if (!choice) return fail("the picker shows no pictures");
                const int k = offer.index;
                // Success here is the decoration being placed, not the offer changing.
                ok = dragUntil(centre(choice), centre(offer.target),
                               [&] { return level->decorationPlaced(k); });
                break;
            }
            case Kind::None:
                break;
        }
        // One success clears the count, so only failures in a row add up.
        if (ok) {
            stalls = 0;
        } else if (++stalls > 5) {
            return fail("level " + std::to_string(number) + ": the same offer failed five times");
        }
        // Gives the game about 15 frames to react, and keeps game time moving after each move,
        // which the budget check relies on.
        headless::advance(0.5);
    }
    // Reached only when the Director has ended.
    return fail("the game ended during level " + std::to_string(number));
}
