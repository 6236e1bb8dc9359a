// A recorded session replayed by the headless runner gives the game the same input at the
// same game times.
#include <gtest/gtest.h>

#include <cmath>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "DesktopFixture.h"
#include "engine/core/Log.h"
#include "engine/desktop/DesktopInput.h"
#include "engine/desktop/InputRecorder.h"
#include "engine/runner/ScriptRunner.h"

using namespace engine;
using engine::desktop::DesktopInput;
using engine::desktop::InputRecorder;

namespace {

SDL_Event mouse(Uint32 type, int x, int y) {
    SDL_Event e{};
    e.type = type;
    // SDL_Event is a union, so this byte shares storage with motion.state; the coordinates go
    // through the member that matches the event's type.
    e.button.button = SDL_BUTTON_LEFT;
    if (type == SDL_MOUSEMOTION) {
        e.motion.x = x;
        e.motion.y = y;
    } else {
        e.button.x = x;
        e.button.y = y;
    }
    return e;
}
SDL_Event backKey() {
    SDL_Event e{};
    e.type = SDL_KEYUP;
    e.key.keysym.sym = SDLK_ESCAPE;
    return e;
}

// Drives DesktopInput and InputRecorder by hand. Two clocks run side by side: the Director's game
// time, which the notes and the script use, and ms_, which stands in for SDL's millisecond ticks.
// seen_ is not cleared by listen(), so a test copies and clears it before replay().
class Recording : public test::DesktopTest {
  protected:
    void SetUp() override {
        DesktopTest::SetUp();
        script_ = (dir() / "session.txt").string();
        listen();
    }
    // A fresh stage with a listener that notes what arrives and when.
    void listen() {
        Director& d = Director::instance();
        // The reset puts game time back to the start, which is what lets a replay's times be
        // compared with the live ones; interval and frame size are set again after it.
        d.reset();
        d.setAnimationInterval(1.0 / 30.0);
        d.setFrameSize({960.f, 640.f});
        scene_ = stage();
        auto l = TouchOneByOneListener::create();
        l->onTouchBegan = [this](Touch& t) {
            note("down", t);
            return true;
        };
        l->onTouchMoved = [this](Touch& t) { note("move", t); };
        l->onTouchEnded = [this](Touch& t) { note("up", t); };
        l->onTouchCancelled = [this](Touch& t) { note("cancel", t); };
        auto k = KeyboardListener::create();
        k->onKeyReleased = [this](KeyCode) { noteText("key"); };
        d.getEventDispatcher().addEventListenerWithSceneGraphPriority(l, scene_.get());
        d.getEventDispatcher().addEventListenerWithSceneGraphPriority(k, scene_.get());
    }
    void noteText(const std::string& what) {
        char t[32];
        // Three decimals are enough to tell frames of 1/30 s apart (0.133, 0.167) and let times be
        // compared as text.
        std::snprintf(t, sizeof t, "@%.3f ", Director::instance().getTime());
        seen_.push_back(t + what);
    }
    void note(const char* phase, const Touch& t) {
        char text[64];
        std::snprintf(text, sizeof text, "%s %.2f %.2f", phase, static_cast<double>(t.location.x),
                      static_cast<double>(t.location.y));
        noteText(text);
    }

    // The desktop loop, without a window: events, then one tick; SDL's ticks run with the
    // frames.
    void tick(const std::vector<SDL_Event>& events = {}) {
        // The event is copied because the time stamp is written into it.
        for (SDL_Event e : events) {
            e.common.timestamp = ms_;
            input_.handle(e);
        }
        Director& d = Director::instance();
        ms_ += 33;
        if (d.isAnimating()) {
            input_.flushMoves(ms_);
            d.stepFrame();
        } else {
            // With the animation stopped no frame is stepped, yet game time moves on by one
            // interval, so 15 ticks in the background last 0.5 s.
            d.advanceClock(d.getAnimationInterval());
        }
    }
    void idle(int ticks) {
        for (int i = 0; i < ticks; ++i) tick();
    }
    void background(bool leave) {
        Director& d = Director::instance();
        if (leave) {
            // As the window does: the cancelled touch gets one last frame.
            input_.cancelTouch();
            // This frame must run before stopAnimation(): tick() steps no frames after that, so
            // the cancelled touch would not reach the listener before the pause.
            d.stepFrame();
            recorder_.background(d.getTime(), d.getAnimationInterval());
            d.stopAnimation();
        } else {
            recorder_.foreground(d.getTime(), d.getAnimationInterval());
            d.startAnimation();
        }
    }
    void startRecording() {
        ASSERT_TRUE(recorder_.open(script_, Director::instance().getTime()));
        input_.setRecorder(&recorder_);
    }
    std::vector<std::string> replay() {
        // Closing ends the recording before the file is read; listen() then sets up a fresh stage,
        // so the runner begins from the same state as the live session.
        recorder_.close();
        listen();
        std::ifstream in(script_);
        ScriptRunner runner;
        EXPECT_TRUE(runner.run(in));
        return seen_;
    }
    std::string scriptText() const {
        std::ifstream in(script_);
        std::stringstream s;
        s << in.rdbuf();
        return s.str();
    }

    std::string script_;
    std::shared_ptr<Scene> scene_;
    DesktopInput input_;
    InputRecorder recorder_;
    std::vector<std::string> seen_;
    Uint32 ms_ = 1000;
};

TEST_F(Recording, AReplayDeliversTheSameInputAtTheSameGameTimes) {
    startRecording();
    idle(10);
    tick({mouse(SDL_MOUSEBUTTONDOWN, 100, 100)});
    tick({mouse(SDL_MOUSEMOTION, 110, 100)});
    tick({mouse(SDL_MOUSEMOTION, 120, 101)});
    tick({mouse(SDL_MOUSEMOTION, 130, 103)});
    idle(2);
    tick({mouse(SDL_MOUSEMOTION, 140, 105)});
    idle(40);
    tick({mouse(SDL_MOUSEBUTTONUP, 141, 106)});
    tick({backKey()});
    idle(3);
    tick({mouse(SDL_MOUSEBUTTONDOWN, 500, 300)});
    idle(1);
    background(true);  // minimised with the finger down: the touch is cancelled
    idle(15);
    background(false);
    idle(7);
    tick({mouse(SDL_MOUSEBUTTONDOWN, 700, 600)});
    tick({mouse(SDL_MOUSEBUTTONUP, 700, 600)});
    idle(5);
    const std::vector<std::string> live = seen_;
    // One down, four moves, one up, one key, then down and cancel, then down and up: 11 notes. The
    // count also keeps two empty lists from passing as equal.
    ASSERT_EQ(live.size(), 11u);

    seen_.clear();
    EXPECT_EQ(replay(), live) << scriptText();
}

TEST_F(Recording, EventsOfOneFrameReplayOnConsecutiveFramesAndTheNextIsBackOnTime) {
    startRecording();
    idle(3);
    tick({mouse(SDL_MOUSEBUTTONDOWN, 10, 10), mouse(SDL_MOUSEBUTTONUP, 10, 10)});
    idle(4);
    tick({mouse(SDL_MOUSEBUTTONDOWN, 20, 20)});
    const std::vector<std::string> live = seen_;
    seen_.clear();
    const std::vector<std::string> replayed = replay();
    ASSERT_EQ(replayed.size(), 3u) << scriptText();
    EXPECT_EQ(replayed[0], live[0]);
    // The press comes in the fourth frame, 4/30 = 0.133 s, and the release one frame later at
    // 0.167; y is 640 - 10 = 630. The third event still matches its live time, so the extra frame
    // does not push later input back.
    EXPECT_EQ(replayed[1], "@0.167 up 10.00 630.00");  // one frame after the press
    EXPECT_EQ(replayed[2], live[2]);
}

TEST_F(Recording, TheScriptIsTheRunnersTextFormat) {
    startRecording();
    idle(3);
    tick({mouse(SDL_MOUSEBUTTONDOWN, 100, 40)});
    tick({mouse(SDL_MOUSEMOTION, 101, 41)});
    idle(30);
    tick({mouse(SDL_MOUSEBUTTONUP, 101, 41), backKey()});
    // Three idle ticks give 0.100 and thirty give 1.000. The press and the move take a frame each
    // in the replay, so no wait stands between them. The recorder is still open here, so its lines
    // must already have reached the file.
    EXPECT_EQ(scriptText(),
              "# brightkeep input recording; replay with: brightkeep --headless --script FILE\n"
              "wait 0.100\n"
              "down 100.00 600.00\n"
              "move 101.00 599.00\n"
              "wait 1.000\n"
              "up 101.00 599.00\n"
              "key back\n");
}

TEST_F(Recording, AnUnwritableScriptIsOneLogLineAndNothingIsRecorded) {
    LogCapture logs;
    // The parent folder does not exist, so the file cannot be created.
    const std::string bad = (dir() / "no-such-folder" / "session.txt").string();
    EXPECT_FALSE(recorder_.open(bad, 0.0));
    ASSERT_EQ(logs.lines().size(), 1u);
    EXPECT_NE(logs.lines()[0].find(bad), std::string::npos);
    recorder_.touch(TouchPhase::Began, {1.f, 2.f}, 0.0, 1.0 / 30.0);  // ignored, no crash
    EXPECT_FALSE(recorder_.isOpen());
}

}  // namespace
