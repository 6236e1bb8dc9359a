#include "engine/runner/ScriptRunner.h"

#include <chrono>
#include <cstdlib>
#include <sstream>
#include <vector>

#include "engine/core/MainThread.h"
#include "engine/core/Trace.h"
#include "engine/director/Director.h"
#include "engine/headless/HeadlessBackend.h"
#include "engine/platform/Platform.h"
#include "engine/scene/Scene.h"

namespace engine {
namespace {

std::vector<std::string> tokenize(std::string_view line) {
    std::vector<std::string> out;
    std::istringstream in{std::string(line)};
    for (std::string t; in >> t;) out.push_back(t);
    return out;
}

std::optional<double> number(const std::string& s) {
    if (s.empty()) return std::nullopt;
    char* end = nullptr;
    const double v = std::strtod(s.c_str(), &end);
    if (end != s.c_str() + s.size()) return std::nullopt;
    return v;
}

std::optional<int> count(const std::string& s) {
    auto v = number(s);
    if (!v || *v < 0 || *v != static_cast<int>(*v)) return std::nullopt;
    return static_cast<int>(*v);
}

// Nodes in drawing order (what is drawn last comes last).
void drawOrder(Node* n, std::vector<Node*>& out) {
    const auto& kids = n->getChildren();
    std::size_t i = 0;
    for (; i < kids.size() && kids[i]->getLocalZOrder() < 0; ++i) drawOrder(kids[i].get(), out);
    out.push_back(n);
    for (; i < kids.size(); ++i) drawOrder(kids[i].get(), out);
}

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
    if (!v) return nullptr;
    if (auto b = std::get_if<bool>(&*v)) return *b;
    if (auto i = std::get_if<int>(&*v)) return std::int64_t{*i};
    return std::get<std::string>(*v);
}

}  // namespace

bool isShown(const Node& node) {
    for (const Node* n = &node; n; n = n->getParent())
        if (!n->isVisible() || n->getScaleX() == 0.f || n->getScaleY() == 0.f) return false;
    return true;
}

Node* findTopmostNode(std::string_view name, bool shownOnly) {
    Scene* scene = Director::instance().getRunningScene();
    if (!scene || name.empty()) return nullptr;
    std::vector<Node*> order;
    drawOrder(scene, order);
    std::stable_sort(order.begin(), order.end(),
                     [](Node* a, Node* b) { return a->getGlobalZOrder() < b->getGlobalZOrder(); });
    for (auto it = order.rbegin(); it != order.rend(); ++it)
        if (matches(**it, name) && (!shownOnly || isShown(**it))) return *it;
    return nullptr;
}

ScriptRunner::ScriptRunner(ScriptHooks hooks) : hooks_(std::move(hooks)) {}

bool ScriptRunner::run(std::istream& script) {
    bool ok = true;
    int number = 0;
    for (std::string line;
         !quit_ && !Director::instance().hasEnded() && std::getline(script, line);)
        ok &= runLine(++number, line);
    return ok;
}

bool ScriptRunner::fail(int number, std::string_view line) {
    ++errors_;
    trace::emit("error", {{"line", number}, {"text", line}});
    return false;
}

std::optional<Vec2> ScriptRunner::position(const std::vector<std::string>& t, std::size_t& i) {
    if (i >= t.size()) return std::nullopt;
    if (t[i].size() > 1 && t[i][0] == '@') {
        Node* n = findTopmostNode(std::string_view(t[i]).substr(1), true);
        ++i;
        if (!n) return std::nullopt;
        return n->getWorldBoundingBox().center();
    }
    if (i + 1 >= t.size()) return std::nullopt;
    auto x = number(t[i]), y = number(t[i + 1]);
    if (!x || !y) return std::nullopt;
    i += 2;
    return Vec2{static_cast<float>(*x), static_cast<float>(*y)};
}

bool ScriptRunner::runLine(int number, std::string_view raw) {
    std::string_view line = raw;
    if (auto hash = line.find('#'); hash != std::string_view::npos) line = line.substr(0, hash);
    const auto t = tokenize(line);
    if (t.empty()) return true;
    const std::string& cmd = t[0];
    std::size_t i = 1;

    if (cmd == "wait" && t.size() == 2) {
        auto s = engine::number(t[1]);
        if (!s || *s < 0) return fail(number, raw);
        headless::advance(*s);
        return true;
    }
    if (cmd == "frames" && t.size() == 2) {
        auto n = count(t[1]);
        if (!n) return fail(number, raw);
        headless::stepFrames(*n);
        return true;
    }
    if (cmd == "down" || cmd == "move" || cmd == "up" || cmd == "cancel" || cmd == "tap") {
        auto p = position(t, i);
        if (!p || i != t.size()) return fail(number, raw);
        if (cmd == "tap") {
            touchAt(TouchPhase::Began, *p);
            touchAt(TouchPhase::Ended, *p);
        } else {
            touchAt(cmd == "down"   ? TouchPhase::Began
                    : cmd == "move" ? TouchPhase::Moved
                    : cmd == "up"   ? TouchPhase::Ended
                                    : TouchPhase::Cancelled,
                    *p);
        }
        return true;
    }
    if (cmd == "drag") {
        auto a = position(t, i);
        auto b = position(t, i);
        int n = 10;
        if (i < t.size()) {
            auto c = count(t[i++]);
            if (!c) return fail(number, raw);
            n = *c;
        }
        if (!a || !b || i != t.size()) return fail(number, raw);
        touchAt(TouchPhase::Began, *a);
        for (int k = 1; k <= n; ++k) {
            const float f = static_cast<float>(k) / static_cast<float>(n);
            touchAt(TouchPhase::Moved, *a + (*b - *a) * f);
        }
        touchAt(TouchPhase::Ended, *b);
        return true;
    }
    if (cmd == "rub" || cmd == "moves") {
        std::optional<Vec2> start;
        if (cmd == "rub") start = position(t, i);
        auto around = position(t, i);
        int n = -1;
        if (i < t.size()) n = count(t[i++]).value_or(-1);
        bool hold = false;
        if (cmd == "rub" && i < t.size() && t[i] == "hold") {
            hold = true;
            ++i;
        }
        if ((cmd == "rub" && !start) || !around || n < 0 || i != t.size()) return fail(number, raw);
        if (start) touchAt(TouchPhase::Began, *start);
        Vec2 last = around.value();
        for (int k = 0; k < n; ++k) {
            last = *around + Vec2{k % 2 == 0 ? 3.f : -3.f, 0.f};
            touchAt(TouchPhase::Moved, last);
        }
        if (start && !hold) touchAt(TouchPhase::Ended, last);
        return true;
    }
    if (cmd == "key" && t.size() == 2 && t[1] == "back") {
        headless::keyReleased(KeyCode::Back);
        return true;
    }
    if (cmd == "background" && t.size() == 1) {
        headless::enterBackground();
        return true;
    }
    if (cmd == "foreground" && t.size() == 1) {
        headless::enterForeground();
        return true;
    }
    if (cmd == "dump" && t.size() == 2) {
        Node* n = findTopmostNode(t[1], true);
        if (!n) n = findTopmostNode(t[1], false);
        if (!n) {
            trace::emit("node", {{"name", t[1]}, {"found", false}});
            return fail(number, raw);
        }
        const Vec2 p = n->getParent() ? n->getParent()->convertToWorldSpace(n->getPosition())
                                      : n->getPosition();
        const Rect b = n->getWorldBoundingBox();
        trace::emit("node", {{"name", t[1]},
                             {"found", true},
                             {"x", p.x},
                             {"y", p.y},
                             {"visible", isShown(*n)},
                             {"opacity", static_cast<int>(n->getOpacity())},
                             {"scale_x", n->getScaleX()},
                             {"scale_y", n->getScaleY()},
                             {"rotation", n->getRotation()},
                             {"box", std::vector<double>{b.minX(), b.minY(), b.maxX(), b.maxY()}}});
        return true;
    }
    if (cmd == "get" && t.size() == 2) {
        trace::emit("value",
                    {{"key", t[1]}, {"value", storedToTrace(platform().store->find(t[1]))}});
        return true;
    }
    if (cmd == "set" && t.size() >= 4) {
        KeyValueStore& store = *platform().store;
        const std::string& type = t[2];
        if (type == "bool" && t.size() == 4 && (t[3] == "true" || t[3] == "false")) {
            store.setBool(t[1], t[3] == "true");
            return true;
        }
        if (type == "int" && t.size() == 4) {
            auto v = engine::number(t[3]);
            if (!v || *v != static_cast<int>(*v)) return fail(number, raw);
            store.setInt(t[1], static_cast<int>(*v));
            return true;
        }
        if (type == "string") {
            // The value is the rest of the line after the type, spaces included.
            const auto at = line.find(type, line.find(t[1]) + t[1].size()) + type.size();
            std::string_view value = line.substr(at);
            value.remove_prefix(std::min(value.find_first_not_of(" \t"), value.size()));
            while (!value.empty() &&
                   (value.back() == ' ' || value.back() == '\t' || value.back() == '\r'))
                value.remove_suffix(1);
            store.setString(t[1], value);
            return true;
        }
        return fail(number, raw);
    }
    if (cmd == "settle" && t.size() <= 2) {
        double limit = 10.0;
        if (t.size() == 2) {
            auto s = engine::number(t[1]);
            if (!s || *s < 0) return fail(number, raw);
            limit = *s;
        }
        auto pending = [&] {
            return (hooks_.pendingWork ? hooks_.pendingWork() : 0) + pendingMainThreadTasks();
        };
        const auto deadline = std::chrono::steady_clock::now() +
                              std::chrono::duration_cast<std::chrono::steady_clock::duration>(
                                  std::chrono::duration<double>(limit));
        while (pending() > 0 && std::chrono::steady_clock::now() < deadline &&
               !Director::instance().hasEnded())
            headless::stepFrames(1);
        trace::emit("settled", {{"pending", static_cast<long long>(pending())}});
        return true;
    }
    if (cmd == "screenshot" && t.size() == 2) {
        const bool ok = platform().screenCapture->writeCurrentFrame(t[1]);
        trace::emit("screenshot", {{"path", t[1]}, {"ok", ok}});
        return ok ? true : fail(number, raw);
    }
    if (cmd == "quit" && t.size() == 1) {
        quit_ = true;
        return true;
    }
    return fail(number, raw);
}

}  // namespace engine
