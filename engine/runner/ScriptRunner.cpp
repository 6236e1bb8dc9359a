/*
 * Runs a text script against the game, one command a line. run feeds lines to runLine, which cuts
 * the comment, splits the rest into tokens and looks the first one up in kCommands. The command
 * reads its arguments from a Line, then drives the headless backend or reports scene and store
 * values as trace events. A command that returns false ends in fail, which counts and traces the
 * error, and the script goes on with the next line. The run stops at the end of the input, on
 * quit, or once the director has ended.
 */
#include "engine/runner/ScriptRunner.h"

#include <chrono>
#include <climits>
#include <cmath>
#include <cstdlib>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

#include "engine/core/MainThread.h"
#include "engine/core/Trace.h"
#include "engine/director/Director.h"
#include "engine/headless/HeadlessBackend.h"
#include "engine/platform/Platform.h"
#include "engine/scene/ParticleSystem.h"
#include "engine/scene/Scene.h"
#include "engine/scene/Sprite.h"

namespace engine {
namespace {

std::vector<std::string> tokenize(std::string_view line) {
    std::vector<std::string> out;
    // Runs of blanks count as one separator and quotes mean nothing, so no token can hold a space.
    // A blank line gives no tokens.
    std::istringstream in{std::string(line)};
    for (std::string t; in >> t;) out.push_back(t);
    return out;
}

// What a script may ask for at most. Past these a line is an error rather than a run that
// never ends (or a number no frame counter can hold).
constexpr double kMaxWaitSeconds = 86400.0;   // wait: one day of game time
constexpr double kMaxSettleSeconds = 3600.0;  // settle: wall-clock seconds
// 2,592,000 frames, well within an int.
constexpr int kMaxFrames = 86400 * 30;        // frames: one day at 30 frames a second
constexpr int kMaxMoves = 10000;              // drag, rub, moves
constexpr double kMaxCoordinate = 100000.0;   // positions, either sign (the stage is 960 x 640)

// Every number a script gives (seconds, counts, coordinates, stored ints) is read here, so
// what a script may write as a number is decided in this one place: finite, nothing else
// on the token.
std::optional<double> readNumber(const std::string& s) {
    // strtod reads nothing from an empty string and leaves end at its start, which is also its
    // end, so the test below would accept it as 0.
    if (s.empty()) return std::nullopt;
    char* end = nullptr;
    const double v = std::strtod(s.c_str(), &end);
    // "12x" stops before the x and is refused; "inf" and "nan" parse in full and are refused by
    // isfinite.
    if (end != s.c_str() + s.size() || !std::isfinite(v)) return std::nullopt;
    return v;
}

// Seconds from 0 to `most`.
std::optional<double> readSeconds(const std::string& s, double most) {
    auto v = readNumber(s);
    if (!v || *v < 0 || *v > most) return std::nullopt;
    return v;
}

// A whole number (a stored int).
std::optional<int> readInteger(const std::string& s) {
    auto v = readNumber(s);
    // The range is tested before the cast, because converting a double that does not fit an int is
    // undefined. "1e3" is accepted as 1000, "2.5" is not.
    if (!v || *v < INT_MIN || *v > INT_MAX || *v != std::trunc(*v)) return std::nullopt;
    return static_cast<int>(*v);
}

// A whole number from 0 to `most` (frames, moves).
std::optional<int> readCount(const std::string& s, int most) {
    auto v = readInteger(s);
    if (!v || *v < 0 || *v > most) return std::nullopt;
    return v;
}

// Nodes in drawing order (what is drawn last comes last).
void drawOrder(Node* n, std::vector<Node*>& out) {
    const auto& kids = n->getChildren();
    std::size_t i = 0;
    // Relies on the children being sorted by local z-order: the first loop stops at the first one
    // that is not negative. Children at -1, 0 and 2 give the order -1, the node itself, 0, 2.
    for (; i < kids.size() && kids[i]->getLocalZOrder() < 0; ++i) drawOrder(kids[i].get(), out);
    out.push_back(n);
    for (; i < kids.size(); ++i) drawOrder(kids[i].get(), out);
}

// The running scene's nodes as they are drawn, by global z-order first.
std::vector<Node*> nodesInDrawingOrder() {
    std::vector<Node*> order;
    Scene* scene = Director::instance().getRunningScene();
    if (!scene) return order;
    drawOrder(scene, order);
    // The sort must be stable, so nodes with equal global z-order keep their order from the tree
    // walk.
    std::stable_sort(order.begin(), order.end(),
                     [](Node* a, Node* b) { return a->getGlobalZOrder() < b->getGlobalZOrder(); });
    return order;
}

// Matches a path from its end: "menu/play" needs a node named "play" whose direct parent is named
// "menu". The first part need not be the scene's root, so a path may start at any depth.
bool matches(const Node& n, std::string_view path) {
    const auto slash = path.rfind('/');
    if (slash == std::string_view::npos) return n.getName() == path;
    if (n.getName() != path.substr(slash + 1)) return false;
    const Node* parent = n.getParent();
    return parent && matches(*parent, path.substr(0, slash));
}

void touchAt(TouchPhase phase, Vec2 p) {
    headless::touch(phase, p, 0);
}

trace::Value storedToTrace(const std::optional<StoredValue>& v) {
    // A missing key is traced as null, which tells it apart from a stored false, 0 or empty
    // string.
    if (!v) return nullptr;
    if (auto b = std::get_if<bool>(&*v)) return *b;
    if (auto i = std::get_if<int>(&*v)) return std::int64_t{*i};
    return std::get<std::string>(*v);
}

// One script line as its command sees it.
struct Line {
    std::string_view text;            // without its comment
    std::vector<std::string> tokens;  // tokens[0] is the command
    std::size_t next = 1;             // the next token an argument reader takes

    // Would wrap around with no tokens; runLine returns before any command sees such a line.
    std::size_t arguments() const { return tokens.size() - 1; }
    bool allRead() const { return next == tokens.size(); }
    // Unchecked: callers test arguments() or allRead() first.
    const std::string& arg(std::size_t k) const { return tokens[k]; }
};

// What a command may change of the runner.
struct RunnerState {
    // References into the runner, so setting quit here is what stops run.
    const ScriptHooks& hooks;
    bool& quit;
};

// POS at the line's next token: "@NAME" (the centre of a shown node) or "X Y".
std::optional<Vec2> readPosition(Line& l) {
    const auto& t = l.tokens;
    if (l.next >= t.size()) return std::nullopt;
    const std::string& first = t[l.next];
    // A lone "@" is not a name; it falls through to the numbers and fails there.
    if (first.size() > 1 && first[0] == '@') {
        Node* n = findTopmostNode(std::string_view(first).substr(1), true);
        // The name is used up even when no node is found, so a drag still reads its second
        // position from the right token.
        ++l.next;
        if (!n) return std::nullopt;
        return n->getWorldBoundingBox().center();
    }
    // A coordinate pair moves the cursor only when both numbers are good.
    if (l.next + 1 >= t.size()) return std::nullopt;
    auto x = readNumber(t[l.next]), y = readNumber(t[l.next + 1]);
    if (!x || !y || std::fabs(*x) > kMaxCoordinate || std::fabs(*y) > kMaxCoordinate)
        return std::nullopt;
    l.next += 2;
    return Vec2{static_cast<float>(*x), static_cast<float>(*y)};
}

// Each command returns false when its line is bad; the runner then reports the line.

bool waitCommand(Line& l, RunnerState&) {
    if (l.arguments() != 1) return false;
    auto s = readSeconds(l.arg(1), kMaxWaitSeconds);
    if (!s) return false;
    headless::advance(*s);
    return true;
}

bool framesCommand(Line& l, RunnerState&) {
    if (l.arguments() != 1) return false;
    auto n = readCount(l.arg(1), kMaxFrames);
    if (!n) return false;
    headless::stepFrames(*n);
    return true;
}

// down, move, up and cancel: one raw touch event at POS.
bool touchCommand(Line& l, TouchPhase phase) {
    auto p = readPosition(l);
    if (!p || !l.allRead()) return false;
    touchAt(phase, *p);
    return true;
}

bool tapCommand(Line& l, RunnerState&) {
    auto p = readPosition(l);
    if (!p || !l.allRead()) return false;
    // The position is worked out once, so both events hit the same point even if the node moves on
    // the first. No frame is stepped here between them.
    touchAt(TouchPhase::Began, *p);
    touchAt(TouchPhase::Ended, *p);
    return true;
}

bool dragCommand(Line& l, RunnerState&) {
    auto a = readPosition(l);
    auto b = readPosition(l);
    // The number of moves when the line gives none.
    int n = 10;
    if (!l.allRead()) {
        auto c = readCount(l.arg(l.next++), kMaxMoves);
        if (!c) return false;
        n = *c;
    }
    // Tested after everything is read and before the first touch, so a bad line never leaves a
    // finger down.
    if (!a || !b || !l.allRead()) return false;
    touchAt(TouchPhase::Began, *a);
    for (int k = 1; k <= n; ++k) {
        // With n = 4 the moves fall at 0.25, 0.5, 0.75 and 1, so the last lands on the end point.
        // With n = 0 the loop is skipped, there is no division, and only down and up are sent.
        const float f = static_cast<float>(k) / static_cast<float>(n);
        touchAt(TouchPhase::Moved, *a + (*b - *a) * f);
    }
    touchAt(TouchPhase::Ended, *b);
    return true;
}

// rub (down at a start, moves, up unless held) and moves (the moves alone).
bool rubbing(Line& l, bool withStart) {
    std::optional<Vec2> start;
    if (withStart) start = readPosition(l);
    auto around = readPosition(l);
    // -1 stands for a missing or bad count and fails the test below; unlike drag, there is no
    // default.
    int n = -1;
    if (!l.allRead()) n = readCount(l.arg(l.next++), kMaxMoves).value_or(-1);
    bool hold = false;
    // Only rub takes "hold", which leaves the touch down for later "moves" and "up" lines.
    if (withStart && !l.allRead() && l.arg(l.next) == "hold") {
        hold = true;
        ++l.next;
    }
    if ((withStart && !start) || !around || n < 0 || !l.allRead()) return false;
    if (start) touchAt(TouchPhase::Began, *start);
    Vec2 last = *around;
    for (int k = 0; k < n; ++k) {
        // Alternates 3 units right and left of the point: around x = 100, three moves go to 103,
        // 97 and 103.
        last = *around + Vec2{k % 2 == 0 ? 3.f : -3.f, 0.f};
        touchAt(TouchPhase::Moved, last);
    }
    // Lifts where the last move ended, or at the point itself when the count was 0.
    if (start && !hold) touchAt(TouchPhase::Ended, last);
    return true;
}

bool keyCommand(Line& l, RunnerState&) {
    if (l.arguments() != 1 || l.arg(1) != "back") return false;
    headless::keyReleased(KeyCode::Back);
    return true;
}

bool backgroundCommand(Line& l, RunnerState&) {
    if (l.arguments() != 0) return false;
    headless::enterBackground();
    return true;
}

bool foregroundCommand(Line& l, RunnerState&) {
    if (l.arguments() != 0) return false;
    headless::enterForeground();
    return true;
}

bool dumpCommand(Line& l, RunnerState&) {
    if (l.arguments() != 1) return false;
    const std::string& name = l.arg(1);
    Node* n = findTopmostNode(name, true);
    // A shown node wins over a hidden one of the same name; the hidden one is still reported, with
    // "visible" false.
    if (!n) n = findTopmostNode(name, false);
    if (!n) {
        // The event says what was missing, and returning false also counts the line as an error.
        trace::emit("node", {{"name", name}, {"found", false}});
        return false;
    }
    // A node's position is in its parent's space, so the parent converts it; a root's position is
    // already in world space.
    const Vec2 p =
        n->getParent() ? n->getParent()->convertToWorldSpace(n->getPosition()) : n->getPosition();
    const Rect b = n->getWorldBoundingBox();
    const auto* sprite = dynamic_cast<const Sprite*>(n);
    trace::emit("node", {{"name", name},
                         {"found", true},
                         {"x", p.x},
                         {"y", p.y},
                         {"visible", isShown(*n)},
                         {"opacity", static_cast<int>(n->getOpacity())},
                         {"scale_x", n->getScaleX()},
                         {"scale_y", n->getScaleY()},
                         {"rotation", n->getRotation()},
                         {"image", sprite ? std::string_view(sprite->getImageName()) : ""},
                         {"box", std::vector<double>{b.minX(), b.minY(), b.maxX(), b.maxY()}}});
    return true;
}

bool getCommand(Line& l, RunnerState&) {
    if (l.arguments() != 1) return false;
    trace::emit("value",
                {{"key", l.arg(1)}, {"value", storedToTrace(platform().store->find(l.arg(1)))}});
    return true;
}

bool setCommand(Line& l, RunnerState&) {
    // Three arguments at least, so a string value can't be left empty.
    if (l.arguments() < 3) return false;
    KeyValueStore& store = *platform().store;
    const std::string& key = l.arg(1);
    const std::string& type = l.arg(2);
    // Other spellings, such as "1" or "True", fall through to the final return false.
    if (type == "bool" && l.arguments() == 3 && (l.arg(3) == "true" || l.arg(3) == "false")) {
        store.setBool(key, l.arg(3) == "true");
        return true;
    }
    if (type == "int" && l.arguments() == 3) {
        auto v = readInteger(l.arg(3));
        if (!v) return false;
        store.setInt(key, *v);
        return true;
    }
    // Taken from the text because tokens lose the spacing. The search for the type starts after
    // the key, so "set string string a  b" stores "a  b" under the key "string".
    if (type == "string") {
        // The value is the rest of the line after the type, spaces included.
        const auto at = l.text.find(type, l.text.find(key) + key.size()) + type.size();
        std::string_view value = l.text.substr(at);
        // find_first_not_of returns npos when nothing but blanks is left; min turns that into the
        // whole length, which remove_prefix needs.
        value.remove_prefix(std::min(value.find_first_not_of(" \t"), value.size()));
        while (!value.empty() &&
               (value.back() == ' ' || value.back() == '\t' || value.back() == '\r'))
            value.remove_suffix(1);
        store.setString(key, value);
        return true;
    }
    return false;
}

bool settleCommand(Line& l, RunnerState& state) {
    if (l.arguments() > 1) return false;
    double limit = 10.0;
    if (l.arguments() == 1) {
        auto s = readSeconds(l.arg(1), kMaxSettleSeconds);
        if (!s) return false;
        limit = *s;
    }
    auto pending = [&] {
        // The hook is optional, and calling an empty std::function would throw.
        return (state.hooks.pendingWork ? state.hooks.pendingWork() : 0) + pendingMainThreadTasks();
    };
    const auto deadline = std::chrono::steady_clock::now() +
                          std::chrono::duration_cast<std::chrono::steady_clock::duration>(
                              std::chrono::duration<double>(limit));
    // The limit is real time while the frames advance the game, so work finishing on other threads
    // gets a chance to arrive. A limit of 0 steps no frame.
    while (pending() > 0 && std::chrono::steady_clock::now() < deadline &&
           !Director::instance().hasEnded())
        headless::stepFrames(1);
    // Counted afresh after the loop: above 0 means the time ran out or the director ended first.
    // The command succeeds either way.
    trace::emit("settled", {{"pending", static_cast<long long>(pending())}});
    return true;
}

// Every particle system of the running scene in drawing order: what is emitting, and what
// still shows particles after it stopped.
bool particlesCommand(Line& l, RunnerState&) {
    if (l.arguments() != 0) return false;
    long long count = 0;
    for (Node* n : nodesInDrawingOrder()) {
        const auto* p = dynamic_cast<const ParticleSystem*>(n);
        if (!p) continue;
        ++count;
        const Vec2 at = n->getParent() ? n->getParent()->convertToWorldSpace(n->getPosition())
                                       : n->getPosition();
        trace::emit("particle", {{"name", n->getName()},
                                 {"file", p->getFile()},
                                 {"active", p->isActive()},
                                 {"live", static_cast<long long>(p->particleCount())},
                                 {"shown", isShown(*n)},
                                 {"x", at.x},
                                 {"y", at.y}});
    }
    // Sent even when the count is 0, so a scene without particle systems still gives an answer.
    trace::emit("particles", {{"count", count}});
    return true;
}

bool screenshotCommand(Line& l, RunnerState&) {
    if (l.arguments() != 1) return false;
    const bool ok = platform().screenCapture->writeCurrentFrame(l.arg(1));
    // Traced before returning, so a failed capture leaves both this event and an error.
    trace::emit("screenshot", {{"path", l.arg(1)}, {"ok", ok}});
    return ok;
}

bool quitCommand(Line& l, RunnerState& state) {
    if (l.arguments() != 0) return false;
    // Takes effect when run tests its loop condition, before another line is read.
    state.quit = true;
    return true;
}

struct Command {
    std::string_view name;
    // A plain function pointer keeps the table constexpr; the lambdas in it capture nothing, so
    // they convert to one.
    bool (*run)(Line& line, RunnerState& state);
};

// The script's commands (docs/script-and-trace.md), by the name that starts a line.
constexpr Command kCommands[] = {
    {"wait", waitCommand},
    {"frames", framesCommand},
    {"down", [](Line& l, RunnerState&) { return touchCommand(l, TouchPhase::Began); }},
    {"move", [](Line& l, RunnerState&) { return touchCommand(l, TouchPhase::Moved); }},
    {"up", [](Line& l, RunnerState&) { return touchCommand(l, TouchPhase::Ended); }},
    {"cancel", [](Line& l, RunnerState&) { return touchCommand(l, TouchPhase::Cancelled); }},
    {"tap", tapCommand},
    {"drag", dragCommand},
    {"rub", [](Line& l, RunnerState&) { return rubbing(l, true); }},
    {"moves", [](Line& l, RunnerState&) { return rubbing(l, false); }},
    {"key", keyCommand},
    {"background", backgroundCommand},
    {"foreground", foregroundCommand},
    {"dump", dumpCommand},
    {"get", getCommand},
    {"set", setCommand},
    {"settle", settleCommand},
    {"screenshot", screenshotCommand},
    {"particles", particlesCommand},
    {"quit", quitCommand},
};

// Exact and case-sensitive; null means an unknown command.
const Command* findCommand(std::string_view name) {
    for (const Command& c : kCommands)
        if (c.name == name) return &c;
    return nullptr;
}

}  // namespace

// One hidden ancestor, or one with a zero scale on either axis, hides the whole branch below it.
// Opacity is not looked at, so a fully transparent node still counts as shown.
bool isShown(const Node& node) {
    for (const Node* n = &node; n; n = n->getParent())
        if (!n->isVisible() || n->getScaleX() == 0.f || n->getScaleY() == 0.f) return false;
    return true;
}

Node* findTopmostNode(std::string_view name, bool shownOnly) {
    // An empty name would otherwise match nodes that have no name.
    if (name.empty()) return nullptr;
    const std::vector<Node*> order = nodesInDrawingOrder();
    // Walks the drawing order backwards, so the first match is the one drawn last, on top of the
    // others.
    for (auto it = order.rbegin(); it != order.rend(); ++it)
        if (matches(**it, name) && (!shownOnly || isShown(**it))) return *it;
    return nullptr;
}

ScriptRunner::ScriptRunner(ScriptHooks hooks) : hooks_(std::move(hooks)) {}

bool ScriptRunner::run(std::istream& script) {
    bool ok = true;
    int number = 0;
    for (std::string line;
         !quit_ && !Director::instance().hasEnded() && std::getline(script, line);) {
        // Editors on some systems start a UTF-8 file with a byte-order mark.
        if (number == 0 && line.starts_with("\xEF\xBB\xBF")) line.erase(0, 3);
        // runLine stands on the right of &=, so it runs even after an earlier error. The number
        // goes up for blank and comment lines too, which keeps it equal to the line's place in the
        // script.
        ok &= runLine(++number, line);
    }
    return ok;
}

// Returns false so that runLine can pass it straight on. The event carries the raw line, comment
// included.
bool ScriptRunner::fail(int number, std::string_view line) {
    ++errors_;
    trace::emit("error", {{"line", number}, {"text", line}});
    return false;
}

bool ScriptRunner::runLine(int number, std::string_view raw) {
    Line line;
    // Without a '#', find gives npos and substr keeps the whole line. A '#' starts a comment
    // wherever it stands, so a stored string can't contain one.
    line.text = raw.substr(0, raw.find('#'));
    line.tokens = tokenize(line.text);
    // Blank and comment-only lines succeed here; the code below needs a first token.
    if (line.tokens.empty()) return true;
    const Command* command = findCommand(line.tokens[0]);
    RunnerState state{hooks_, quit_};
    // An unknown command and a command that returned false are reported the same way.
    if (!command || !command->run(line, state)) return fail(number, raw);
    return true;
}

}  // namespace engine
