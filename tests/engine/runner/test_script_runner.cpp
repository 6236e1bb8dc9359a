/*
 * Plays short text scripts through a ScriptRunner and checks what reaches the running scene and
 * what is written to the trace. Touches go from a script line through the event dispatcher to a
 * listener that logs them as short strings, while results and errors are read back as JSON events
 * from a string stream. A script succeeds only if none of its lines failed, yet a failed line does
 * not stop the ones after it. The trace and the frame counter are shared by the runs within a
 * test, so their counts add up from one run to the next.
 */
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>
#include <sstream>
#include <string>
#include <vector>

#include "engine/core/Trace.h"
#include "engine/runner/ScriptRunner.h"
#include "engine/scene/Node.h"
#include "support/EngineFixture.h"

using namespace engine;
using nlohmann::json;

namespace {

// The scene holds one box from (100, 100) to (150, 150), so @btn aims at (125, 125) as long as a
// test leaves the box alone.
class Runner : public test::EngineTest {
  protected:
    // The base set-up comes first, as stage() and the Director are used right after it. The trace
    // is opened last, so out_ starts with what the script causes and not with the building of the
    // scene.
    void SetUp() override {
        EngineTest::SetUp();
        scene_ = stage();
        button_ = Node::create();
        button_->setName("btn");
        button_->setContentSize({50, 50});
        button_->setPosition(100, 100);
        scene_->addChild(button_);
        listener_ = TouchOneByOneListener::create();
        // The int casts drop fractions, so the log shows whole units. Returning true takes the
        // touch; the moves and ends that the tests expect belong to that same touch.
        listener_->onTouchBegan = [this](Touch& t) {
            touches_.push_back("down " + std::to_string(int(t.location.x)) + " " +
                               std::to_string(int(t.location.y)));
            return true;
        };
        listener_->onTouchMoved = [this](Touch& t) {
            touches_.push_back("move " + std::to_string(int(t.location.x)) + " " +
                               std::to_string(int(t.location.y)));
        };
        listener_->onTouchEnded = [this](Touch& t) {
            touches_.push_back("up " + std::to_string(int(t.location.x)) + " " +
                               std::to_string(int(t.location.y)));
        };
        listener_->onTouchCancelled = [this](Touch& t) {
            touches_.push_back("cancel " + std::to_string(int(t.location.x)) + " " +
                               std::to_string(int(t.location.y)));
        };
        Director::instance().getEventDispatcher().addEventListenerWithSceneGraphPriority(
            listener_, scene_.get());
        trace::openStream(&out_);
    }
    // The trace was given a pointer to out_, so it is closed before the engine is taken down and
    // before the fixture's members go.
    void TearDown() override {
        trace::close();
        EngineTest::TearDown();
    }
    // Runs each line as lines 1, 2, ... and expects each to fail with one error event of its
    // own, naming its number and text; gives the number of the last line.
    int runEachAsAnError(const std::vector<const char*>& lines) {
        // The number of error events is compared with the line number, so the trace must hold no
        // error before the call.
        int number = 0;
        for (const char* line : lines) {
            ++number;
            EXPECT_FALSE(runner_.runLine(number, line)) << line;
            auto errors = events("error");
            EXPECT_EQ(errors.size(), static_cast<std::size_t>(number)) << line;
            // A wrong count ends the loop: back() needs at least one event, and the lines after it
            // would be off by the same amount. EXPECT with a break stands in for ASSERT, which
            // gtest allows only in functions that return void.
            if (errors.size() != static_cast<std::size_t>(number)) break;
            EXPECT_EQ(errors.back()["line"], number);
            EXPECT_EQ(errors.back()["text"], line);
        }
        return number;
    }
    // Parses the whole trace again at each call and gives the events of one kind in the order they
    // were written. Each line must be JSON, or json::parse throws and the test fails. Nothing
    // empties out_, so the result of a later call includes the earlier events.
    std::vector<json> events(const std::string& kind) {
        std::vector<json> found;
        std::istringstream in(out_.str());
        for (std::string line; std::getline(in, line);) {
            json j = json::parse(line);
            if (j["ev"] == kind) found.push_back(j);
        }
        return found;
    }
    // True means that no line failed. False does not mean that the rest of the script was skipped.
    bool run(const std::string& script) {
        std::istringstream in(script);
        return runner_.run(in);
    }

    std::shared_ptr<Scene> scene_;
    std::shared_ptr<Node> button_;
    std::shared_ptr<TouchOneByOneListener> listener_;
    std::vector<std::string> touches_;
    std::ostringstream out_;
    ScriptRunner runner_;
};

// Each event takes one frame: 2 for the tap, 4 for the drag and 4 for the rub make 10. The drag's
// two moves split the way evenly, so the first is at (5, 10). The rub swings 3 to either side of
// the target's x of 125, giving 128, 122 and 128, and hold leaves out the final up.
TEST_F(Runner, GesturesBecomeTouchEventsOneFrameApart) {
    EXPECT_TRUE(
        run("tap @btn   # the centre of its box\n"
            "drag 0 0 10 20 2\n"
            "rub 1 1 @btn 3 hold\n"));
    EXPECT_EQ(touches_, (std::vector<std::string>{"down 125 125", "up 125 125", "down 0 0",
                                                  "move 5 10", "move 10 20", "up 10 20", "down 1 1",
                                                  "move 128 125", "move 122 125", "move 128 125"}));
    EXPECT_EQ(Director::instance().getFrameCount(), 10u);
}

// The scripts share one runner, and each ends its touch with an up or a cancel, so none starts
// with a touch still held. Around x 10 the swing goes to 13 first and then to 7. The up that rub
// adds comes where its last move was, at 13, not at the target.
TEST_F(Runner, EachTouchCommandSendsItsOwnEvents) {
    struct Case {
        const char* script;
        std::vector<std::string> touches;
    };
    const Case cases[] = {
        {"down 1 2\nmove 3 4\nup 5 6\n", {"down 1 2", "move 3 4", "up 5 6"}},
        {"down 1 1\ncancel 2 2\n", {"down 1 1", "cancel 2 2"}},
        {"down 1 1\nmoves 10 10 2\nup 0 0\n", {"down 1 1", "move 13 10", "move 7 10", "up 0 0"}},
        {"rub 1 1 10 10 1\n", {"down 1 1", "move 13 10", "up 13 10"}},
        {"drag @btn 0 0 1\n", {"down 125 125", "move 0 0", "up 0 0"}},
    };
    for (const Case& c : cases) {
        touches_.clear();
        EXPECT_TRUE(run(c.script)) << c.script;
        EXPECT_EQ(touches_, c.touches) << c.script;
    }
}

// The key command must give exactly one release. The second script builds on the first: foreground
// is tried from the stopped state that background left.
TEST_F(Runner, KeyAndForegroundCommandsReachTheApp) {
    std::vector<KeyCode> keys;
    auto keyboard = KeyboardListener::create();
    keyboard->onKeyReleased = [&](KeyCode k) { keys.push_back(k); };
    Director::instance().getEventDispatcher().addEventListenerWithSceneGraphPriority(keyboard,
                                                                                     scene_.get());
    EXPECT_TRUE(run("key back\nbackground\n"));
    EXPECT_EQ(keys, std::vector<KeyCode>{KeyCode::Back});
    EXPECT_FALSE(Director::instance().isAnimating());
    EXPECT_TRUE(run("foreground\n"));
    EXPECT_TRUE(Director::instance().isAnimating());
}

// Wrong argument counts, unreadable numbers and unknown words, command by command: each is
// one error event with its line, and does nothing else.
TEST_F(Runner, MalformedLinesOfEveryCommandAreErrorsThatDoNothing) {
    // Several lines are well formed but name something that does not exist, such as move @nothing
    // and dump nothing. Others use a word in the wrong place: hold belongs to rub, so moves
    // refuses it.
    const std::vector<const char*> bad = {
        "jump 1 2",
        "wait",
        "wait 1 2",
        "wait soon",
        "wait -1",
        "frames",
        "frames 1.5",
        "frames -1",
        "down 1",
        "move @nothing",
        "up 1 2 3",
        "cancel x y",
        "tap",
        "drag 0 0",
        "drag 0 0 1 1 x",
        "drag 0 0 1 1 2 3",
        "rub 0 0 1 1",
        "rub 0 0 1 1 -2",
        "rub 0 0 1 1 3 keep",
        "moves 1 1 2 hold",
        "moves 1 1",
        "key",
        "key front",
        "key back now",
        "background now",
        "foreground 1",
        "dump",
        "dump btn extra",
        "dump nothing",
        "get",
        "get a b",
        "set k",
        "set k bool",
        "set k bool maybe",
        "set k int 1.5",
        "set k int 1 2",
        "set k float 1",
        "settle -1",
        "settle 1 2",
        "screenshot",
        "screenshot a b",
        "quit now",
    };
    int number = runEachAsAnError(bad);
    // The runner's own count must agree with the trace. The checks after it catch a line that
    // reports an error and still acts: "quit now" must not ask to quit, and "background now" must
    // leave the Director animating.
    EXPECT_EQ(runner_.errorCount(), number);
    EXPECT_FALSE(runner_.quitRequested());
    EXPECT_TRUE(touches_.empty());
    EXPECT_TRUE(events("store").empty());
    EXPECT_TRUE(events("value").empty());
    EXPECT_TRUE(events("settled").empty());
    EXPECT_EQ(Director::instance().getFrameCount(), 0u);
    EXPECT_TRUE(Director::instance().isAnimating());
}

// Numbers a line may not hold: not finite, or past what the command allows. Each is an error
// event naming the line, and nothing runs: no frame, no touch, no store write.
TEST_F(Runner, NumbersThatAreNotFiniteOrPastTheirBoundsAreErrors) {
    // The standard number parsers accept nan and inf as words, so being readable is not enough. A
    // nan also makes every less-than or greater-than test false, so it needs a check of its own.
    // 2147483648 and -2147483649 are one past either end of a 32-bit int.
    const std::vector<const char*> bad = {
        "wait nan",
        "wait inf",
        "wait 1e300",
        "wait 86401",
        "frames 1e10",
        "frames 2592001",
        "frames nan",
        "settle inf",
        "settle nan",
        "settle 3601",
        "tap nan 10",
        "tap 10 inf",
        "tap 1e300 0",
        "down 100001 0",
        "move 0 -100001",
        "drag 0 0 10 10 2000000000",
        "drag 0 0 10 10 10001",
        "drag 0 0 nan 10",
        "rub 0 0 1 1 1e9",
        "rub 0 0 1 1 nan",
        "moves 1 1 10001",
        "set k int 1e300",
        "set k int 2147483648",
        "set k int -2147483649",
        "set k int nan",
    };
    int number = runEachAsAnError(bad);
    EXPECT_TRUE(touches_.empty());
    EXPECT_TRUE(events("store").empty());
    EXPECT_TRUE(events("settled").empty());
    EXPECT_EQ(Director::instance().getFrameCount(), 0u);
    // The largest numbers allowed still run.
    EXPECT_TRUE(runner_.runLine(++number, "set k int 2147483647"));
    EXPECT_TRUE(runner_.runLine(++number, "set k int -2147483648"));
    // The coordinate limit holds in both directions: 100000 and -100000 pass where 100001 and
    // -100001 failed above.
    EXPECT_TRUE(runner_.runLine(++number, "tap 100000 -100000"));
    // The two sets give a store event each, and the one tap gives a down and an up.
    EXPECT_EQ(events("store").size(), 2u);
    EXPECT_EQ(touches_.size(), 2u);
}

TEST_F(Runner, AByteOrderMarkBeforeTheFirstLineIsIgnored) {
    // A hex escape takes in every hex digit that follows it. The t of tap ends the last one here;
    // a word such as down would lose its first letter to it.
    EXPECT_TRUE(run("\xEF\xBB\xBFtap @btn\nframes 1\n"));
    EXPECT_EQ(touches_, (std::vector<std::string>{"down 125 125", "up 125 125"}));
    EXPECT_TRUE(events("error").empty());
    // Anywhere else it is an unknown command like any other bytes.
    EXPECT_FALSE(run("frames 1\n\xEF\xBB\xBFtap @btn\n"));
    // This counts the whole trace: the first run added no error, and in this script only the
    // second line fails.
    EXPECT_EQ(events("error").size(), 1u);
}

// One second and three frames of 1/30 second make 1.1. The box is given as two corners, not as
// corner and size, so its far side is 100 + 50 = 150.
TEST_F(Runner, WaitAdvancesGameTimeAndTheTraceCarriesIt) {
    EXPECT_TRUE(run("wait 1\nframes 3\ndump btn\n"));
    auto nodes = events("node");
    ASSERT_EQ(nodes.size(), 1u);
    EXPECT_DOUBLE_EQ(nodes[0]["t"].get<double>(), 1.1);
    EXPECT_EQ(nodes[0]["found"], true);
    EXPECT_EQ(nodes[0]["box"], json::parse("[100, 100, 150, 150]"));
    EXPECT_EQ(nodes[0]["visible"], true);
}

// A scale of zero is enough to count as hidden, though the node's visible flag is never touched.
// The one error is the tap's; dump still finds the node.
TEST_F(Runner, HiddenNodesAreNotTargetsButCanBeDumped) {
    button_->setScale(0.f);
    EXPECT_FALSE(run("tap @btn\ndump btn\n"));
    EXPECT_TRUE(touches_.empty());
    auto nodes = events("node");
    ASSERT_EQ(nodes.size(), 1u);
    EXPECT_EQ(nodes[0]["visible"], false);
    EXPECT_EQ(events("error").size(), 1u);
}

// A string value takes the rest of the line, spaces included. Reading a key that was never set is
// no error and gives null. Only the three sets make store events, not the gets.
TEST_F(Runner, StoreCommandsWriteAndReadTypedValues) {
    EXPECT_TRUE(
        run("set soundState bool false\nset load int 4\nset name string two words\n"
            "get soundState\nget load\nget name\nget missing\n"));
    auto values = events("value");
    ASSERT_EQ(values.size(), 4u);
    EXPECT_EQ(values[0]["value"], false);
    EXPECT_EQ(values[1]["value"], 4);
    EXPECT_EQ(values[2]["value"], "two words");
    EXPECT_TRUE(values[3]["value"].is_null());
    EXPECT_EQ(events("store").size(), 3u);
}

// Four of the five lines fail and the last one still taps. Lines count from 1, so errors[2]
// belongs to the third line, tap @nothing.
TEST_F(Runner, BadLinesAreReportedAndTheRunGoesOn) {
    EXPECT_FALSE(run("jump 1 2\ntap 1\ntap @nothing\nwait -1\ntap 5 5\n"));
    auto errors = events("error");
    ASSERT_EQ(errors.size(), 4u);
    EXPECT_EQ(errors[0]["line"], 1);
    EXPECT_EQ(errors[0]["text"], "jump 1 2");
    EXPECT_EQ(errors[2]["line"], 3);
    EXPECT_EQ(runner_.errorCount(), 4);
    EXPECT_EQ(touches_, (std::vector<std::string>{"down 5 5", "up 5 5"}));
}

TEST_F(Runner, QuitAndTheGameEndingStopTheScript) {
    EXPECT_TRUE(run("quit\ntap 1 1\n"));
    EXPECT_TRUE(touches_.empty());
    // A fresh runner is needed, because the first was already asked to quit and would show nothing
    // about the effect of Director::end.
    ScriptRunner second;
    Director::instance().end(0);
    std::istringstream in("tap 1 1\n");
    second.run(in);
    EXPECT_TRUE(touches_.empty());
}

TEST_F(Runner, SettleWaitsForPendingWork) {
    int pending = 3;
    // The post-decrement answers 3, 2, 1 and then 0, so the work runs out only if the runner keeps
    // asking.
    ScriptRunner r({[&] { return static_cast<std::size_t>(pending > 0 ? pending-- : 0); }});
    EXPECT_TRUE(r.runLine(1, "settle 5"));
    // r is not the fixture's runner, but the trace belongs to no single runner, so its event lands
    // in out_ as well.
    auto settled = events("settled");
    ASSERT_EQ(settled.size(), 1u);
    EXPECT_EQ(settled[0]["pending"], 0);
    EXPECT_GE(Director::instance().getFrameCount(), 2u);
}

}  // namespace
