// Mouse, touch-screen and key events as the game receives them: one touch path, queued so a
// fast tap is whole, movements gathered per frame, cancellation and the advertisement overlay.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "engine/desktop/DesktopInput.h"
#include "support/EngineFixture.h"

using namespace engine;
using engine::desktop::DesktopInput;

namespace {

// `which` tells a real mouse from a copy: SDL sets it to SDL_TOUCH_MOUSEID on mouse events it
// makes from a finger. The time stamp stays zero here and is filled in by whoever sends the event.
SDL_Event mouseButton(Uint32 type, int x, int y, Uint8 button = SDL_BUTTON_LEFT, Uint32 which = 0) {
    SDL_Event e{};
    e.type = type;
    e.button.which = which;
    e.button.button = button;
    e.button.x = x;
    e.button.y = y;
    return e;
}
SDL_Event mouseDown(int x, int y) {
    return mouseButton(SDL_MOUSEBUTTONDOWN, x, y);
}
SDL_Event mouseUp(int x, int y) {
    return mouseButton(SDL_MOUSEBUTTONUP, x, y);
}
SDL_Event mouseMotion(int x, int y, Uint32 which = 0) {
    SDL_Event e{};
    e.type = SDL_MOUSEMOTION;
    e.motion.which = which;
    e.motion.x = x;
    e.motion.y = y;
    return e;
}
// Finger positions are fractions of the window, from 0 to 1, where the mouse's are pixels. A touch
// id of SDL_MOUSE_TOUCHID would mark a copy of the mouse; the default 7 is just another device.
SDL_Event finger(Uint32 type, float nx, float ny, SDL_FingerID id = 1, SDL_TouchID touch = 7) {
    SDL_Event e{};
    e.type = type;
    e.tfinger.touchId = touch;
    e.tfinger.fingerId = id;
    e.tfinger.x = nx;
    e.tfinger.y = ny;
    return e;
}
SDL_Event key(Uint32 type, SDL_Keycode sym) {
    SDL_Event e{};
    e.type = type;
    e.key.keysym.sym = sym;
    return e;
}

// Feeds SDL events to a DesktopInput and records, as short texts in `seen_`, what listeners on a
// running scene receive. Positions are recorded in design units with y counted from the bottom:
// pixel (120, 80) of the 480 x 320 window becomes (240, 640 - 160), written "240 480".
class Input : public test::EngineTest {
  protected:
    void SetUp() override {
        EngineTest::SetUp();
        // Half the design size: window pixels count double in design units.
        Director::instance().setFrameSize({480.f, 320.f});
        scene_ = stage();
        auto touches = TouchOneByOneListener::create();
        touches->onTouchBegan = [this](Touch& t) {
            // The touch is claimed by returning true, because the tests also expect its later
            // phases at this listener.
            note("began", t);
            return true;
        };
        touches->onTouchMoved = [this](Touch& t) { note("moved", t); };
        touches->onTouchEnded = [this](Touch& t) { note("ended", t); };
        touches->onTouchCancelled = [this](Touch& t) { note("cancelled", t); };
        auto keys = KeyboardListener::create();
        // None of the expected lists holds this text, so a key-down that reached the scene would
        // fail the comparison; keys are expected on release.
        keys->onKeyPressed = [this](KeyCode) { seen_.push_back("key pressed"); };
        keys->onKeyReleased = [this](KeyCode k) {
            seen_.push_back(k == KeyCode::Back        ? "key back"
                            : k == KeyCode::Backspace ? "key backspace"
                                                      : "key other");
        };
        auto& events = Director::instance().getEventDispatcher();
        events.addEventListenerWithSceneGraphPriority(touches, scene_.get());
        events.addEventListenerWithSceneGraphPriority(keys, scene_.get());
    }
    void note(const char* phase, const Touch& t) {
        // Rounded to whole units, so that float noise from the scaling cannot break a comparison
        // of texts.
        seen_.push_back(std::string(phase) + " " + std::to_string(std::lround(t.location.x)) + " " +
                        std::to_string(std::lround(t.location.y)));
    }
    // Everything in `events` happens at one moment between two frames; then one frame runs,
    // as the loop does, 1/30 s later.
    void frame(const std::vector<SDL_Event>& events) {
        // Each event is copied because its time stamp is written here, while the list stays as the
        // caller gave it.
        for (SDL_Event e : events) {
            e.common.timestamp = ms_;
            input_.handle(e);
        }
        // The clock moves on before the flush, so a movement held back during this frame has
        // reached its turn and is delivered before the frame runs.
        ms_ += 33;
        input_.flushMoves(ms_);
        frames(1);
    }

    std::shared_ptr<Scene> scene_;
    DesktopInput input_;
    std::vector<std::string> seen_;
    Uint32 ms_ = 1000;  // SDL's ticks
};

using Seen = std::vector<std::string>;

// One moment's worth of events and exactly what the scene must record from them, in order. An
// empty list means that nothing may arrive.
struct OneFrameCase {
    const char* what;
    std::vector<SDL_Event> events;
    Seen expected;
};

// Without this, GoogleTest would print the parameter as raw bytes in its test listings and
// failures.
void PrintTo(const OneFrameCase& c, std::ostream* os) {
    *os << c.what;
}

class InputInOneFrame : public Input, public ::testing::WithParamInterface<OneFrameCase> {};

TEST_P(InputInOneFrame, Delivers) {
    frame(GetParam().events);
    EXPECT_EQ(seen_, GetParam().expected) << GetParam().what;
}

// A finger at 0.25, 0.25 lands at 240 and 640 - 160 = 480. In the row with three movements at one
// moment, (10, 10) goes out at once as "20 620", (20, 20) is replaced while it waits, and (40, 40)
// goes out with the flush as "80 560".
INSTANTIATE_TEST_SUITE_P(
    Cases, InputInOneFrame,
    ::testing::Values(
        OneFrameCase{"a press and a release inside one frame both arrive",
                     {mouseDown(120, 80), mouseUp(120, 80)},
                     {"began 240 480", "ended 240 480"}},
        OneFrameCase{"the mouse copies of a finger are dropped",
                     {finger(SDL_FINGERDOWN, 0.25f, 0.25f), finger(SDL_FINGERUP, 0.5f, 0.5f),
                      mouseButton(SDL_MOUSEBUTTONDOWN, 120, 80, SDL_BUTTON_LEFT, SDL_TOUCH_MOUSEID),
                      mouseMotion(240, 160, SDL_TOUCH_MOUSEID),
                      mouseButton(SDL_MOUSEBUTTONUP, 240, 160, SDL_BUTTON_LEFT, SDL_TOUCH_MOUSEID)},
                     {"began 240 480", "ended 480 320"}},
        OneFrameCase{"the finger copies of the mouse are dropped",
                     {mouseDown(0, 0), mouseUp(0, 0),
                      finger(SDL_FINGERDOWN, 0.5f, 0.5f, 1, SDL_MOUSE_TOUCHID),
                      finger(SDL_FINGERUP, 0.5f, 0.5f, 1, SDL_MOUSE_TOUCHID)},
                     {"began 0 640", "ended 0 640"}},
        OneFrameCase{"other mouse buttons are not touches",
                     {mouseButton(SDL_MOUSEBUTTONDOWN, 10, 10, SDL_BUTTON_RIGHT),
                      mouseButton(SDL_MOUSEBUTTONUP, 10, 10, SDL_BUTTON_RIGHT)},
                     {}},
        OneFrameCase{
            "a second finger is ignored while the first is down",
            {finger(SDL_FINGERDOWN, 0.25f, 0.25f, 1), finger(SDL_FINGERDOWN, 0.75f, 0.75f, 2),
             finger(SDL_FINGERMOTION, 0.8f, 0.8f, 2), finger(SDL_FINGERUP, 0.8f, 0.8f, 2),
             finger(SDL_FINGERUP, 0.25f, 0.25f, 1)},
            {"began 240 480", "ended 240 480"}},
        OneFrameCase{
            "of movements at one moment the first goes at once, the last at its turn",
            {mouseDown(0, 0), mouseMotion(10, 10), mouseMotion(20, 20), mouseMotion(40, 40)},
            {"began 0 640", "moved 20 620", "moved 80 560"}},
        OneFrameCase{"a release comes after the movement before it",
                     {mouseDown(0, 0), mouseMotion(40, 40), mouseUp(60, 60)},
                     {"began 0 640", "moved 80 560", "ended 120 520"}},
        OneFrameCase{"movement without a press is no touch", {mouseMotion(40, 40)}, {}},
        OneFrameCase{"the mouse does not move a finger's touch",
                     {finger(SDL_FINGERDOWN, 0.25f, 0.25f), mouseMotion(10, 10)},
                     {"began 240 480"}},
        OneFrameCase{
            "escape and the system back key are the back key, backspace its own",
            {key(SDL_KEYDOWN, SDLK_ESCAPE), key(SDL_KEYUP, SDLK_ESCAPE),
             key(SDL_KEYUP, SDLK_BACKSPACE), key(SDL_KEYUP, SDLK_AC_BACK), key(SDL_KEYUP, SDLK_a)},
            {"key back", "key backspace", "key back"}}));

TEST_F(Input, ACancelledTouchEndsWhereItLastWasAndItsReleaseIsIgnored) {
    frame({mouseDown(10, 10), mouseMotion(30, 30)});
    // Called between frames, with the button still down. The cancellation carries the last place
    // delivered, (30, 30) in pixels, and the release at (50, 50) then has no touch to end.
    input_.cancelTouch();
    EXPECT_FALSE(input_.touchInProgress());
    frame({mouseUp(50, 50)});
    EXPECT_EQ(seen_, (Seen{"began 20 620", "moved 60 580", "cancelled 60 580"}));
    // The next press starts a fresh touch.
    frame({mouseDown(5, 5), mouseUp(5, 5)});
    // The three entries from before, plus one press and one release.
    EXPECT_EQ(seen_.size(), 5u);
}

// The overlay is given as two callbacks, one that says whether it takes touches now and one that
// is run for a tap.
TEST_F(Input, TheOverlaySwallowsWholeGesturesWhileItCapturesTouches) {
    bool captures = true;
    int tapped = 0;
    input_.setOverlay({[&] { return captures; },
                       [&] {
                           ++tapped;
                           // The tap switches the capturing off during the release itself, yet
                           // that release must not reach the scene: a gesture belongs to the
                           // overlay from its press to its end.
                           captures = false;
                       }});
    frame({mouseDown(10, 10), mouseMotion(30, 30)});
    frame({mouseUp(30, 30)});
    EXPECT_TRUE(seen_.empty());
    EXPECT_EQ(tapped, 1);

    frame({mouseDown(10, 10), mouseUp(10, 10)});
    EXPECT_EQ(seen_, (Seen{"began 20 620", "ended 20 620"}));

    // A swallowed gesture that is cancelled is not a tap on the overlay.
    captures = true;
    frame({mouseDown(10, 10)});
    input_.cancelTouch();
    frame({});
    EXPECT_EQ(tapped, 1);
    // Still the two entries from the earlier tap, so the scene does not hear of the cancelled
    // gesture either.
    EXPECT_EQ(seen_.size(), 2u);
}

// A drag of `count` movements, one every `everyMs` of SDL's ticks, by the mouse or a finger,
// then a release where the last movement was; frames run every 33 ms meanwhile.
struct DragCase {
    const char* what;
    bool finger;
    // Zero puts all the movements at the same moment.
    double everyMs;
    int count;
};

void PrintTo(const DragCase& c, std::ostream* os) {
    *os << c.what;
}

class Drag : public Input, public ::testing::WithParamInterface<DragCase> {};

// Plays a drag against a simulated clock, running the frames that fall due between the events, and
// then checks how many movements arrived and where the last one was.
TEST_P(Drag, MovesAtMostSixtyTimesASecondAndKeepsTheLastPosition) {
    const DragCase& c = GetParam();
    auto event = [&](Uint32 mouseType, Uint32 fingerType, int x, int y) {
        // Divided by the window size set in the fixture, so a finger and the mouse stand for the
        // same pixel and share the expected positions.
        return c.finger ? finger(fingerType, static_cast<float>(x) / 480.f,
                                 static_cast<float>(y) / 320.f)
                        : mouseButton(mouseType, x, y);
    };
    auto motion = [&](int x, int y) {
        return c.finger ? finger(SDL_FINGERMOTION, static_cast<float>(x) / 480.f,
                                 static_cast<float>(y) / 320.f)
                        : mouseMotion(x, y);
    };
    const Uint32 start = 5000;
    SDL_Event down = event(SDL_MOUSEBUTTONDOWN, SDL_FINGERDOWN, 10, 100);
    down.common.timestamp = start;
    input_.handle(down);
    Uint32 nextFrame = start + 33;
    Uint32 last = start;
    for (int i = 1; i <= c.count; ++i) {
        // Worked out from the start each time, so rounding down to whole milliseconds does not add
        // up: at 60 a second the times are 16, 33, 50 and so on.
        last = start + static_cast<Uint32>(std::floor(i * c.everyMs));
        // Frames due up to and including this moment run before the movement is handled, as they
        // would have in a live loop.
        while (nextFrame <= last) {
            input_.flushMoves(nextFrame);
            frames(1);
            nextFrame += 33;
        }
        SDL_Event m = motion(10 + i, 100);
        m.common.timestamp = last;
        input_.handle(m);
    }
    SDL_Event up = event(SDL_MOUSEBUTTONUP, SDL_FINGERUP, 10 + c.count, 100);
    // The release carries the time of the last movement, so a movement still held back has had no
    // turn of its own and must be sent before the touch ends.
    up.common.timestamp = last;
    input_.handle(up);
    frames(1);

    std::vector<std::string> moves;
    for (const auto& s : seen_)
        if (s.rfind("moved", 0) == 0) moves.push_back(s);
    const double span = (last - start) / 1000.0;
    // One movement at the start and one for each full 1/60 s after it: 200 movements over 0.4 s
    // allow 24 + 1 = 25. The tiny addition keeps a product such as 23.9999999999 from being cut
    // down to 23.
    const int fastest = static_cast<int>(std::floor(span * 60.0 + 1e-9)) + 1;
    EXPECT_LE(static_cast<int>(moves.size()), fastest + 1)
        << c.what << ": at most one a 1/60 s, and the held-back last one before the release";
    // The millisecond of slack is for the steady 60 a second, whose whole-millisecond gaps are 16
    // or 17 and so at times shorter than 1/60 s.
    if (c.everyMs >= 1000.0 / 60.0 - 1.0)
        EXPECT_EQ(static_cast<int>(moves.size()), c.count) << "slow enough: every one arrives";
    else
        EXPECT_GE(static_cast<int>(moves.size()), fastest - 1) << "a fast drag is not starved";
    ASSERT_FALSE(moves.empty());
    // The window is doubled into design units and y is turned over: after 200 movements x is 2 ×
    // 210 = 420, and y is 640 - 2 × 100 = 440.
    const std::string lastPlace = std::to_string(2 * (10 + c.count)) + " 440";
    EXPECT_EQ(moves.back(), "moved " + lastPlace) << "the last position is never dropped";
    EXPECT_EQ(seen_.back(), "ended " + lastPlace);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, Drag,
    ::testing::Values(DragCase{"a mouse reporting every 2 ms for 0.4 s", false, 2.0, 200},
                      DragCase{"a finger reporting every 5 ms for 0.5 s", true, 5.0, 100},
                      DragCase{"a steady 60 a second in whole milliseconds", false, 1000.0 / 60.0,
                               60},
                      DragCase{"a slow mouse, 30 a second", false, 1000.0 / 30.0, 20},
                      DragCase{"a burst at one moment", false, 0.0, 50}));

TEST_F(Input, APressInTheBorderReachesNothingAndTheAreaStillGetsItsOwn) {
    // 1200 x 600 shows the 960 x 640 area at 900 x 600 from x = 150: borders left and right.
    Director::instance().setFrameSize({1200.f, 600.f});
    // The press at x = 100 lies left of 150. The movement and the release at 200 are inside the
    // area and are still ignored, because the press decides.
    frame({mouseDown(100, 300), mouseMotion(200, 300), mouseUp(200, 300)});
    EXPECT_TRUE(seen_.empty()) << "a gesture begun in the border is not followed";
    // The scale is 600 / 640 = 0.9375, so x = 600 becomes (600 - 150) / 0.9375 = 480. The drag
    // ends at x = 1190, which gives 1109, past the area's width of 960: positions are not clamped.
    frame({mouseDown(600, 300), mouseMotion(1190, 10), mouseUp(1190, 10)});
    EXPECT_EQ(seen_, (Seen{"began 480 320", "moved 1109 629", "ended 1109 629"}))
        << "a drag that goes into the border goes on beyond the area's edge";

    seen_.clear();
    // Stretched, the area fills the window and each axis has its own scale, so the same press now
    // counts: 100 × 960 / 1200 = 80, and 300 of 600 is half the height, 320.
    input_.setStretch(true);
    frame({mouseDown(100, 300), mouseUp(100, 300)});
    EXPECT_EQ(seen_, (Seen{"began 80 320", "ended 80 320"}));
}

}  // namespace
