/*
 * Turns level specs into JSON text. A chained writer appends each piece to one string; the writers
 * for tools, families and decoration add one key with its value, and the one-room function puts
 * the outer braces and commas around them. The all-rooms function fetches each level's spec by
 * number and nests the results under "level1", "level2" and so on. The writer tracks no structure,
 * so balanced brackets and commas are up to its callers.
 */
#include "levels/RoomTables.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <string_view>
#include <vector>

#include "levels/LevelData.h"
#include "levels/Levels.h"

namespace {
// A small writer: the rows hold names and numbers only.
class Json {
  public:
    // Appends without escaping: for punctuation and for text that is already JSON. Names go
    // through str.
    Json& raw(std::string_view s) {
        out_ += s;
        return *this;
    }
    Json& str(std::string_view s) {
        out_ += '"';
        // The quote and the backslash are the characters escaped here; names must hold no control
        // characters, which JSON forbids inside a string.
        for (char c : s) {
            if (c == '"' || c == '\\') out_ += '\\';
            out_ += c;
        }
        out_ += '"';
        return *this;
    }
    // The shortest text that reads back as the same float: 229.58f as 229.58, 245.f as 245.
    // (Found by precision: the browser build's library has no std::to_chars for floats.)
    Json& num(float v) {
        char buf[32];
        // Whole values take the integer path because the loop below would settle for an exponent:
        // 200 with one digit prints as "2e+02", which already reads back as 200.
        if (v == static_cast<float>(static_cast<long>(v)) && std::fabs(v) < 1e7f)
            return num(static_cast<long>(v));
        // 229.58f fails as 2e+02, 2.3e+02, 230 and 229.6, then stops at five digits. Nine
        // significant digits tell any two floats apart, so the last try is exact.
        for (int digits = 1; digits <= 9; ++digits) {
            std::snprintf(buf, sizeof buf, "%.*g", digits, static_cast<double>(v));
            if (std::strtof(buf, nullptr) == v) break;
        }
        out_ += buf;
        return *this;
    }
    Json& num(long v) {
        out_ += std::to_string(v);
        return *this;
    }
    Json& num(int v) { return num(static_cast<long>(v)); }
    Json& point(engine::Vec2 p) { return raw("[").num(p.x).raw(", ").num(p.y).raw("]"); }
    Json& key(std::string_view k) { return str(k).raw(": "); }
    // The callback writes the element itself; brackets and separators come from here, and an empty
    // vector gives [].
    template <class T, class F>
    Json& list(const std::vector<T>& items, F each) {
        raw("[");
        for (std::size_t i = 0; i < items.size(); ++i) {
            if (i) raw(", ");
            each(items[i]);
        }
        return raw("]");
    }
    // Moves the text out, so a writer is finished once this has been called.
    std::string take() { return std::move(out_); }

  private:
    std::string out_;
};

// The node a rub fades when that is not the node it rubs over (its one change).
const RubChange* ownDirt(const ToolSpec& t) {
    // Null leaves the "dirt" key out of the row. The pointer returned points into the spec's own
    // changes, so it lasts only as long as they do.
    if (t.kind != ToolKind::Rub || t.changes.size() != 1) return nullptr;
    const RubChange& c = t.changes.front();
    return c.step < 0 && c.node != t.target ? &c : nullptr;
}

void tools(Json& j, const LevelSpec& L) {
    j.key("tools").raw("[");
    for (std::size_t i = 0; i < L.tools.size(); ++i) {
        const ToolSpec& t = L.tools[i];
        if (i) j.raw(",\n    ");
        j.raw("{").key("node").str(t.node);
        // A node that serves several rows is told apart by its use, counted from 1.
        const auto sameNode = [&](const ToolSpec& o) { return o.node == t.node; };
        if (std::count_if(L.tools.begin(), L.tools.end(), sameNode) > 1) {
            // Counts the same node in the rows before this one: for nodes a, b, a the third row
            // gets use 2 and the first use 1, while b has no "use" key.
            const auto use = std::count_if(L.tools.begin(), L.tools.begin() + i, sameNode) + 1;
            j.raw(", ").key("use").str(std::to_string(use));
        }
        j.raw(", ").key("target").str(t.target);
        if (const RubChange* dirt = ownDirt(t)) j.raw(", ").key("dirt").str(dirt->node);
        j.raw(", ").key("frame").num(t.heldFrame);
        j.raw(", ").key("attention").str(t.attention);
        j.raw(", ").key("hint").point(t.hint);
        j.raw(", ").key("home").point(t.home);
        // A row without "guard" has its guard at its home, so a reader of the JSON must fall back
        // to "home".
        if (t.guard != t.home) j.raw(", ").key("guard").point(t.guard);
        if (!t.pickThrough.empty()) j.raw(", ").key("pickThrough").str(t.pickThrough);
        j.raw("}");
    }
    j.raw("]");
}

// Item i's hand pointer: a point, or "target+dx,dy" beside its target; one entry when every
// item's is the same.
std::vector<std::string> hintsOf(const FamilySpec& f) {
    std::vector<std::string> hints;
    for (std::size_t i = 0; i < f.items.size(); ++i) {
        Json h;
        // The flags may be fewer than the items; an item past their end takes an ordinary hint.
        if (i < f.hintFromTarget.size() && f.hintFromTarget[i]) {
            // The quotes are written here because the finished entry is later printed raw. The
            // plus sign is fixed, so an offset of 10, -5 reads "target+10,-5".
            h.raw("\"target+").num(f.hintOffset.x).raw(",").num(f.hintOffset.y).raw("\"");
        } else if (!f.hints.empty()) {
            // With fewer hints than items the last one repeats: two hints for four items are used
            // as 0, 1, 1, 1.
            h.point(f.hints[std::min(i, f.hints.size() - 1)]);
        } else {
            h.point({});
        }
        hints.push_back(h.take());
    }
    // Finding no neighbours that differ means all entries are equal. The min keeps an empty list
    // empty, where a plain resize to 1 would add a blank entry and break the JSON.
    if (std::adjacent_find(hints.begin(), hints.end(), std::not_equal_to<>()) == hints.end())
        hints.resize(std::min<std::size_t>(hints.size(), 1));
    return hints;
}

// "itemAni" gives "item"; a string without the ending comes back whole.
std::string withoutSuffix(const std::string& s, std::string_view suffix) {
    return s.ends_with(suffix) ? s.substr(0, s.size() - suffix.size()) : s;
}

void families(Json& j, const LevelSpec& L) {
    j.key("families").raw("[");
    for (std::size_t i = 0; i < L.families.size(); ++i) {
        const FamilySpec& f = L.families[i];
        if (i) j.raw(",\n    ");
        j.raw("{").key("prefix").str(withoutSuffix(f.attentionPrefix, "Ani"));
        j.raw(", ").key("items").list(f.items, [&](const std::string& s) { j.str(s); });
        j.raw(", ").key("targets").list(f.targets, [&](const std::string& s) { j.str(s); });
        j.raw(", ").key("frames").list(f.heldFrames, [&](int n) { j.num(n); });
        // Raw, since hintsOf has already made each entry a JSON value; str would quote the points
        // and escape the quotes.
        j.raw(", ").key("hints").list(hintsOf(f), [&](const std::string& h) { j.raw(h); });
        j.raw("}");
    }
    j.raw("]");
}

void decoration(Json& j, const LevelSpec& L) {
    const DecorationSpec& d = L.decoration;
    j.key("decoration").raw("{").key("slots").raw("[");
    for (std::size_t i = 0; i < d.slotPositions.size(); ++i) {
        if (i) j.raw(", ");
        j.point(d.slotPositions[i]);
    }
    j.raw("], ").key("park").point(d.park).raw("}");
}
}  // namespace

std::string roomTablesJson(const LevelSpec& room) {
    Json j;
    j.raw("{\n  ");
    tools(j, room);
    j.raw(",\n  ");
    families(j, room);
    j.raw(",\n  ");
    decoration(j, room);
    j.raw("\n}");
    return j.take();
}

std::string roomTablesJson() {
    std::string out = "{";
    for (int n = 1; n <= levelCount(); ++n) {
        // The comma goes before each room except the first, so none trails after the last one.
        out += n > 1 ? ",\n" : "\n";
        out += "\"level" + std::to_string(n) + "\": " + roomTablesJson(levelTables(n));
    }
    return out + "\n}\n";
}
