// Reads layout files into their parsed form. Every check names the part of the file that is
// wrong; the first problem makes that section unusable, since a half-read tree or timeline
// would show something the file's author never made.
#include "engine/layout/LayoutDocument.h"

#include <algorithm>
#include <cfloat>
#include <climits>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <optional>
#include <sstream>
#include <unordered_map>
#include <unordered_set>

#include "engine/assets/FileUtils.h"
#include "engine/core/Log.h"
#include "engine/core/WorkAhead.h"

namespace engine::layout_detail {
namespace {

using json = nlohmann::json;

// The root is depth 0, so depth 100 is still read and 101 is refused. It bounds the recursion of
// NodeReader within one file.
constexpr int kMaxDepth = 100;
// Frames per second of a timeline: beyond this a frame number overflows within minutes.
constexpr double kMaxFps = 1000.0;

std::string inQuotes(std::string_view s) {
    return "\"" + std::string(s) + "\"";
}

// Null means the key is absent. A key holding a JSON null gives a pointer to that value, so it
// fails the caller's type check instead of passing as absent. The pointer is into the object and
// lives no longer than it.
const json* field(const json& object, const char* key) {
    auto it = object.find(key);
    return it == object.end() ? nullptr : &*it;
}

std::optional<double> number(const json& v) {
    if (!v.is_number()) return std::nullopt;
    return v.get<double>();
}

// Accepts 3.0 as 3 and refuses 3.5. The range is tested before the cast because converting a
// double that does not fit an int is undefined.
std::optional<int> whole(const json& v) {
    const auto d = number(v);
    if (!d || std::floor(*d) != *d || *d < INT_MIN || *d > INT_MAX) return std::nullopt;
    return static_cast<int>(*d);
}

// A whole number >= 0 under the key, or -1 when it is absent or not one.
int frameNumber(const json& object, const char* key) {
    const json* v = field(object, key);
    if (!v) return -1;
    const auto n = whole(*v);
    // Absent and malformed both become -1, so callers need a single test for a negative frame.
    return n && *n >= 0 ? *n : -1;
}

// A number that fits a float: JSON allows 1e300, which would become infinity in a position.
bool readFloat(const json& v, float& out) {
    const auto d = number(v);
    // Written as a negated <= so that a NaN would be refused as well; out is left untouched on
    // failure.
    if (!d || !(std::fabs(*d) <= FLT_MAX)) return false;
    out = static_cast<float>(*d);
    return true;
}

// The size is checked before the elements are indexed. When the second number is bad the first has
// already been stored, which is harmless because a failed read discards the whole section.
bool readPair(const json& v, float& a, float& b) {
    return v.is_array() && v.size() == 2 && readFloat(v[0], a) && readFloat(v[1], b);
}

// A number, or a pair of numbers for x and y.
bool readScale(const json& v, float& sx, float& sy) {
    if (v.is_number()) {
        if (!readFloat(v, sx)) return false;
        sy = sx;
        return true;
    }
    return readPair(v, sx, sy);
}

// Keeps the fraction: a timeline key stores it as it is, and a node rounds it afterwards.
bool readOpacity(const json& v, float& out) {
    const auto d = number(v);
    if (!d || *d < 0.0 || *d > 255.0) return false;
    out = static_cast<float>(*d);
    return true;
}

bool readColor(const json& v, Color3B& out) {
    if (!v.is_array() || v.size() != 3) return false;
    // Collected here first, so out changes only once all three components have passed.
    std::uint8_t c[3];
    for (int i = 0; i < 3; ++i) {
        const auto n = whole(v[static_cast<std::size_t>(i)]);
        if (!n || *n < 0 || *n > 255) return false;
        c[i] = static_cast<std::uint8_t>(*n);
    }
    out = {c[0], c[1], c[2]};
    return true;
}

// Reads the node tree depth first into NodeSpec values. The first problem sets error and every
// level above returns false at once, so on failure the caller must throw the partly filled spec
// away.
class NodeReader {
  public:
    std::string error;

    bool read(const json& j, const std::string& path, int depth, NodeSpec& n) {
        // An empty path can only be the root, since each child gets a segment that is never empty.
        const std::string where = path.empty() ? "the root node" : "node " + inQuotes(path);
        if (!j.is_object()) return fail(where, "must be an object");
        if (depth > kMaxDepth) return fail(where, "is nested too deep");

        if (const json* v = field(j, "kind")) {
            if (!v->is_string()) return fail(where, "\"kind\" must be a string");
            const auto& k = v->get_ref<const std::string&>();
            if (k == "node") {
                n.kind = NodeKind::Node;
            } else if (k == "sprite") {
                n.kind = NodeKind::Sprite;
            } else if (k == "particles") {
                n.kind = NodeKind::Particles;
            } else if (k == "layout") {
                n.kind = NodeKind::Layout;
            } else {
                return fail(where, "\"kind\" " + inQuotes(k) +
                                       " is not one of node, sprite, particles, layout");
            }
        }
        // The default anchor depends on the kind, so this has to come after "kind" is read and
        // before "anchor", which may override it.
        const bool centred = n.kind == NodeKind::Sprite || n.kind == NodeKind::Particles;
        n.anchor = centred ? Vec2{0.5f, 0.5f} : Vec2{};

        if (!readString(j, "name", where, n.name, kFieldName, n.present)) return false;
        // Image and file have no presence bit; they pass flag 0 and a throwaway mask to the shared
        // reader.
        std::uint32_t ignored = 0;
        if (!readString(j, "image", where, n.image, 0, ignored)) return false;
        if (!readString(j, "file", where, n.file, 0, ignored)) return false;
        if (n.kind == NodeKind::Layout && n.file.empty())
            return fail(where, "a \"layout\" node needs a \"file\"");

        if (const json* v = field(j, "position")) {
            if (!readPair(*v, n.position.x, n.position.y))
                return fail(where, "\"position\" must be [x, y] numbers");
            // Set when the key is in the file, whatever its value: on a node that nests a layout,
            // an explicit [0, 0] moves the nested root, while a missing position leaves it where
            // its own file put it.
            n.present |= kFieldPosition;
        }
        if (const json* v = field(j, "anchor")) {
            if (!readPair(*v, n.anchor.x, n.anchor.y))
                return fail(where, "\"anchor\" must be [ax, ay] numbers");
            n.present |= kFieldAnchor;
        }
        if (const json* v = field(j, "size")) {
            if (!readPair(*v, n.size.width, n.size.height))
                return fail(where, "\"size\" must be [w, h] numbers");
            n.present |= kFieldSize;
        }
        if (const json* v = field(j, "scale")) {
            if (!readScale(*v, n.scaleX, n.scaleY))
                return fail(where, "\"scale\" must be a number or [sx, sy] numbers");
            n.present |= kFieldScale;
        }
        if (const json* v = field(j, "rotation")) {
            if (!readFloat(*v, n.rotation)) return fail(where, "\"rotation\" must be a number");
            n.present |= kFieldRotation;
        }
        if (const json* v = field(j, "opacity")) {
            float o = 0.f;
            if (!readOpacity(*v, o)) return fail(where, "\"opacity\" must be a number 0..255");
            // Rounds to the nearest whole value, halves upward: 127.5 becomes 128. readOpacity has
            // already kept it within 0..255, so the cast cannot wrap.
            n.opacity = static_cast<std::uint8_t>(std::lround(o));
            n.present |= kFieldOpacity;
        }
        if (const json* v = field(j, "visible")) {
            if (!v->is_boolean()) return fail(where, "\"visible\" must be true or false");
            n.visible = v->get<bool>();
            n.present |= kFieldVisible;
        }
        if (const json* v = field(j, "z")) {
            const auto z = whole(*v);
            if (!z) return fail(where, "\"z\" must be a whole number");
            n.z = *z;
            n.present |= kFieldZ;
        }
        if (const json* v = field(j, "globalZ")) {
            if (!readFloat(*v, n.globalZ)) return fail(where, "\"globalZ\" must be a number");
            n.present |= kFieldGlobalZ;
        }
        if (const json* v = field(j, "tag")) {
            const auto tag = whole(*v);
            if (!tag) return fail(where, "\"tag\" must be a whole number");
            n.tag = *tag;
            n.present |= kFieldTag;
        }
        if (const json* v = field(j, "color")) {
            if (!readColor(*v, n.color))
                return fail(where, "\"color\" must be [r, g, b] whole numbers 0..255");
            n.present |= kFieldColor;
        }
        if (const json* v = field(j, "children")) {
            if (!v->is_array()) return fail(where, "\"children\" must be an array");
            // Sized once before the loop, so each child is read in place and the references handed
            // down the recursion stay valid.
            n.children.resize(v->size());
            for (std::size_t i = 0; i < v->size(); ++i) {
                const json& c = (*v)[i];
                // The name is looked up before the child itself is read, because the child's own
                // error messages need the path. Here a name of the wrong type just falls back to
                // the index; the child's read then reports it.
                const json* name = c.is_object() ? field(c, "name") : nullptr;
                std::string segment =
                    name && name->is_string() && !name->get_ref<const std::string&>().empty()
                        ? name->get<std::string>()
                        : "[" + std::to_string(i) + "]";
                // Below a child "panel", an unnamed second child is reported as "panel/[1]". The
                // root's own name is left out, as in the paths findNode takes.
                const std::string childPath = path.empty() ? segment : path + "/" + segment;
                if (!read(c, childPath, depth + 1, n.children[i])) return false;
            }
        }
        return true;
    }

  private:
    bool fail(const std::string& where, const std::string& what) {
        error = where + ": " + what;
        return false;
    }

    // An absent key succeeds and leaves out and present as they were; a value of another type is
    // an error.
    bool readString(const json& j, const char* key, const std::string& where, std::string& out,
                    std::uint32_t flag, std::uint32_t& present) {
        const json* v = field(j, key);
        if (!v) return true;
        if (!v->is_string()) return fail(where, inQuotes(key) + " must be a string");
        out = v->get<std::string>();
        present |= flag;
        return true;
    }
};

// Matches the exact, case-sensitive spelling and leaves out unchanged when nothing matches.
bool propertyNamed(std::string_view s, TrackProperty& out) {
    static const std::pair<std::string_view, TrackProperty> names[] = {
        {"position", TrackProperty::Position}, {"scale", TrackProperty::Scale},
        {"rotation", TrackProperty::Rotation}, {"opacity", TrackProperty::Opacity},
        {"visible", TrackProperty::Visible},   {"image", TrackProperty::Image}};
    for (const auto& [name, p] : names) {
        if (name == s) {
            out = p;
            return true;
        }
    }
    return false;
}

// Reads the fps, the named animations and the tracks, raising lastFrame as it goes. As in
// NodeReader, a false return means the spec is half filled and must be dropped.
class TimelineReader {
  public:
    std::string error;

    bool read(const json& j, TimelineSpec& t) {
        if (!j.is_object()) return fail("\"timeline\" must be an object");
        if (const json* v = field(j, "fps")) {
            const auto fps = number(*v);
            if (!fps || *fps <= 0.0 || *fps > kMaxFps)
                return fail("\"fps\" must be a number above 0 and at most 1000");
            t.fps = *fps;
        }
        if (const json* v = field(j, "animations")) {
            if (!v->is_array()) return fail("\"animations\" must be an array");
            std::unordered_set<std::string> seen;
            for (std::size_t i = 0; i < v->size(); ++i) {
                TimelineAnimation a;
                if (!readAnimation((*v)[i], i, a)) return false;
                // The set takes its own copy of the name, so moving the animation into the list
                // below does not disturb later duplicate checks.
                if (!seen.insert(a.name).second)
                    return fail("animation " + inQuotes(a.name) + " is named twice");
                // Covers animations and tracks together: an animation ending at frame 60 and a
                // track whose last key is at 90 leave it at 90 or more.
                t.lastFrame = std::max(t.lastFrame, a.to);
                t.animations.push_back(std::move(a));
            }
        }
        if (const json* v = field(j, "tracks")) {
            if (!v->is_array()) return fail("\"tracks\" must be an array");
            for (std::size_t i = 0; i < v->size(); ++i) {
                TrackSpec track;
                if (!readTrack((*v)[i], i, track)) return false;
                // This must come before the next line, since back() on an empty vector is
                // undefined.
                if (track.keys.empty()) continue;  // nothing to animate
                // readTrack has sorted the keys, so the last one holds the highest frame.
                t.lastFrame = std::max(t.lastFrame, track.keys.back().frame);
                t.tracks.push_back(std::move(track));
            }
        }
        return true;
    }

  private:
    bool fail(std::string what) {
        error = std::move(what);
        return false;
    }

    // Messages name the animation by its index until the name is known, then by both.
    bool readAnimation(const json& j, std::size_t index, TimelineAnimation& a) {
        std::string where = "animation " + std::to_string(index);
        if (!j.is_object()) return fail(where + " must be an object");
        const json* name = field(j, "name");
        if (!name || !name->is_string()) return fail(where + ": \"name\" must be a string");
        a.name = name->get<std::string>();
        where += " (" + inQuotes(a.name) + ")";
        a.from = frameNumber(j, "from");
        a.to = frameNumber(j, "to");
        if (a.from < 0) return fail(where + ": \"from\" must be a whole number >= 0");
        // As from is already known to be at least 0, this also catches a missing or malformed
        // "to", which is -1. Equal frames are allowed.
        if (a.to < a.from) return fail(where + ": \"to\" must be a whole number >= \"from\"");
        return true;
    }

    bool readTrack(const json& j, std::size_t index, TrackSpec& track) {
        // The position in the file is kept because tracks without keys are dropped, so the index
        // in the resulting list can be lower.
        track.index = index;
        std::string where = "track " + std::to_string(index);
        if (!j.is_object()) return fail(where + " must be an object");
        // A track may leave out "node", unlike "property" and "keys", which are required.
        if (const json* node = field(j, "node")) {
            if (!node->is_string()) return fail(where + ": \"node\" must be a string");
            track.node = node->get<std::string>();
        }
        const json* property = field(j, "property");
        if (!property || !property->is_string())
            return fail(where + " (node " + inQuotes(track.node) +
                        "): \"property\" must be a string");
        const auto& pname = property->get_ref<const std::string&>();
        where += " (node " + inQuotes(track.node) + ", " + inQuotes(pname) + ")";
        // The property has to be settled before the keys are read: it decides what form each value
        // must have.
        if (!propertyNamed(pname, track.property))
            return fail(where +
                        ": the property must be one of position, scale, rotation, opacity, "
                        "visible, image");
        const json* keys = field(j, "keys");
        if (!keys || !keys->is_array()) return fail(where + ": \"keys\" must be an array");
        track.keys.reserve(keys->size());
        for (std::size_t k = 0; k < keys->size(); ++k) {
            const std::string keyWhere = where + ", key " + std::to_string(k);
            const json& key = (*keys)[k];
            if (!key.is_object()) return fail(keyWhere + " must be an object");
            const int frame = frameNumber(key, "frame");
            if (frame < 0) return fail(keyWhere + ": \"frame\" must be a whole number >= 0");
            const json* value = field(key, "value");
            if (!value) return fail(keyWhere + " has no \"value\"");
            Keyframe kf;
            kf.frame = frame;
            if (!readValue(*value, track, kf))
                return fail(keyWhere + ": " + valueRule(track.property));
            track.keys.push_back(kf);
        }
        // Keys may be written in any order. A stable sort keeps those on the same frame in file
        // order: frames 10, 0, 10 become 0, then the first 10, then the second.
        std::stable_sort(track.keys.begin(), track.keys.end(),
                         [](const Keyframe& a, const Keyframe& b) { return a.frame < b.frame; });
        return true;
    }

    // Stores the value in the fields its property uses: x and y for position and scale, x alone
    // for rotation, opacity and visibility, and an index for images. Code reading a Keyframe needs
    // the track's property to know which of them count.
    static bool readValue(const json& v, TrackSpec& track, Keyframe& kf) {
        switch (track.property) {
            case TrackProperty::Position:
                return readPair(v, kf.x, kf.y);
            case TrackProperty::Scale:
                return readScale(v, kf.x, kf.y);
            case TrackProperty::Rotation:
                return readFloat(v, kf.x);
            case TrackProperty::Opacity:
                return readOpacity(v, kf.x);
            case TrackProperty::Visible:
                if (!v.is_boolean()) return false;
                kf.x = v.get<bool>() ? 1.f : 0.f;
                return true;
            case TrackProperty::Image:
                if (!v.is_string()) return false;
                // The index is taken before the push, so the first image gets 0. It travels with
                // its key, so sorting the keys later does not break the link to images, which
                // stays in file order. A name used twice gets two entries.
                kf.image = static_cast<int>(track.images.size());
                track.images.push_back(v.get<std::string>());
                return true;
        }
        return false;
    }

    // Each text states what readValue accepts for that property, so the two switches have to
    // change together.
    static std::string valueRule(TrackProperty p) {
        switch (p) {
            case TrackProperty::Position:
                return "\"value\" must be [x, y] numbers";
            case TrackProperty::Scale:
                return "\"value\" must be a number or [sx, sy] numbers";
            case TrackProperty::Rotation:
                return "\"value\" must be a number";
            case TrackProperty::Opacity:
                return "\"value\" must be a number 0..255";
            case TrackProperty::Visible:
                return "\"value\" must be true or false";
            case TrackProperty::Image:
                return "\"value\" must be an image name";
        }
        return "bad \"value\"";
    }
};

// "line L, column C" of the byte nlohmann stopped at (1-based, as editors count).
std::string syntaxError(std::string_view text, const json::parse_error& e) {
    const std::size_t offset = std::min<std::size_t>(e.byte > 0 ? e.byte - 1 : 0, text.size());
    const std::string_view before = text.substr(0, offset);
    const std::size_t line =
        1 + static_cast<std::size_t>(std::count(before.begin(), before.end(), '\n'));
    const std::size_t lineStart = before.rfind('\n');
    // Subtracting the newline's own index already gives a column counted from 1; the first line
    // has no newline before it and needs the + 1. Columns count bytes, so a multi-byte character
    // takes up several.
    const std::size_t column =
        lineStart == std::string_view::npos ? offset + 1 : offset - lineStart;
    // nlohmann's text reads "[json.exception...] parse error at line 1, column 2: <what>".
    std::string_view what = e.what();
    // If the library's wording does not match, the whole text is kept, so the message is never
    // lost.
    if (const auto c = what.find("column "); c != std::string_view::npos) {
        if (const auto colon = what.find(": ", c); colon != std::string_view::npos)
            what = what.substr(colon + 2);
    }
    return "invalid JSON at line " + std::to_string(line) + ", column " + std::to_string(column) +
           ": " + std::string(what);
}

struct Parsed {
    std::shared_ptr<LayoutDocument> doc;
    // True once the syntax is valid, even if the content is then refused; loadDocument caches just
    // those documents.
    bool isJson = false;
};

// Also runs on the worker thread, so it touches neither the cache nor the log: problems are stored
// in the document, and whoever loads it reports them. The returned doc is never null.
Parsed parse(std::string path, std::string_view text) {
    Parsed out;
    out.doc = std::make_shared<LayoutDocument>();
    LayoutDocument& doc = *out.doc;
    doc.path = std::move(path);
    // Gives both sections the same text. logProblem relies on that equality to recognise a problem
    // with the whole file.
    auto both = [&doc](const std::string& error) { doc.rootError = doc.timelineError = error; };

    json j;
    try {
        j = json::parse(text);
    } catch (const json::parse_error& e) {
        both(syntaxError(text, e));
        return out;
    } catch (const json::exception& e) {
        // Valid syntax the parser still cannot hold, such as a number past a double's range.
        std::string_view what = e.what();
        // Drops the library's bracketed error id from the front of the message.
        if (const auto bracket = what.find("] "); bracket != std::string_view::npos)
            what = what.substr(bracket + 2);
        both("invalid JSON: " + std::string(what));
        return out;
    }
    out.isJson = true;
    if (!j.is_object()) {
        both("the top level must be an object");
        return out;
    }
    // A missing "format" or "version" is accepted; a value that is present must match.
    if (const json* format = field(j, "format");
        format && (!format->is_string() || *format != "brightkeep-layout")) {
        both("\"format\" must be \"brightkeep-layout\"");
        return out;
    }
    // whole gives an empty optional for anything but a whole number, and that compares unequal to
    // 1, so "1" in quotes is refused while 1.0 passes.
    if (const json* version = field(j, "version"); version && whole(*version) != 1) {
        both("\"version\" must be 1, the version this program reads");
        return out;
    }

    // From here the sections fail separately: a bad root leaves the timeline usable, and the other
    // way round.
    if (const json* root = field(j, "root")) {
        NodeReader reader;
        if (!reader.read(*root, "", 0, doc.root)) {
            // Clears what was read before the error, so no half tree stays in the document.
            doc.root = NodeSpec{};
            doc.rootError = reader.error;
        }
    } else {
        doc.rootError = "has no \"root\" node";
    }

    // A file without a timeline gets an empty TimelineSpec and no error; a broken one gets null
    // together with timelineError.
    auto timeline = std::make_shared<TimelineSpec>();
    if (const json* t = field(j, "timeline")) {
        TimelineReader reader;
        if (!reader.read(*t, *timeline)) {
            doc.timelineError = reader.error;
            timeline.reset();
        }
    }
    doc.timeline = std::move(timeline);
    return out;
}

// Keyed by resolved path, so two names that lead to one file share a document. There is no lock,
// so the worker must not use it.
std::unordered_map<std::string, std::shared_ptr<const LayoutDocument>>& cache() {
    static std::unordered_map<std::string, std::shared_ptr<const LayoutDocument>> documents;
    return documents;
}

// For files that could not be found or read. The result is not cached, so the next load tries
// again.
std::shared_ptr<const LayoutDocument> unusable(std::string error) {
    auto doc = std::make_shared<LayoutDocument>();
    doc->rootError = doc->timelineError = std::move(error);
    return doc;
}

// What tells one version of a file from another: its size and last change.
struct Stamp {
    std::uintmax_t bytes = 0;
    std::filesystem::file_time_type changed{};
    // Two failed stamps compare equal, so equality alone does not prove a file unchanged;
    // loadDocument tests this flag too.
    bool ok = false;
    bool operator==(const Stamp&) const = default;
};

// Uses the error_code overloads, so a file that has vanished gives a stamp that is not ok instead
// of an exception, on the worker as well.
Stamp stampOf(const std::string& path) {
    std::error_code error;
    Stamp s;
    s.bytes = std::filesystem::file_size(path, error);
    if (error) return {};
    s.changed = std::filesystem::last_write_time(path, error);
    s.ok = !error;
    return s;
}

// Binary mode keeps the bytes as stored, which the byte offsets in syntax errors rely on. An empty
// file gives an empty string, not nullopt, and so ends up as a syntax error.
std::optional<std::string> readWhole(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    if (!in) return std::nullopt;
    std::ostringstream ss;
    ss << in.rdbuf();
    return ss.str();
}

// A file read and parsed on the worker, with the stamp it had when read (taken before the
// read, so a change during it shows as a different stamp at use).
struct Prepared {
    Stamp stamp;
    // While this is false, parsed.doc is null and must not be used.
    bool read = false;
    Parsed parsed;
};

std::size_t g_takenAsPrepared = 0;

WorkAhead<Prepared>& ahead() {
    static WorkAhead<Prepared> worker([](const std::string& path) {
        Prepared p;
        // The stamp comes first: if the file changes between the two steps, the old stamp no
        // longer matches at load and the text is read again.
        p.stamp = stampOf(path);
        if (const auto text = readWhole(path)) {
            p.read = true;
            p.parsed = parse(path, *text);
        }
        return p;
    });
    return worker;
}

}  // namespace

// Tries the cache, then the result parsed ahead, then reads the file now. It never returns null;
// problems come back inside the document, for the caller to log.
std::shared_ptr<const LayoutDocument> loadDocument(std::string_view file) {
    const FileUtils& files = FileUtils::instance();
    std::string path = files.fullPath(file);
    if (path.empty()) return unusable("not found in the asset folders");
    // A cached document is returned without looking at the file again, so later edits show after
    // clearDocumentCache.
    if (auto it = cache().find(path); it != cache().end()) return it->second;

    // Parsed ahead and the file as it was then: taken as it is.
    if (auto prepared = ahead().claim(path);
        prepared && prepared->read && prepared->stamp.ok && prepared->stamp == stampOf(path)) {
        Parsed& parsed = prepared->parsed;
        ++g_takenAsPrepared;
        // Invalid JSON is left out of the cache, so the next load parses the file afresh. The path
        // is moved from here and not used afterwards.
        if (parsed.isJson) cache().emplace(std::move(path), parsed.doc);
        return parsed.doc;
    }
    const auto text = files.readText(path);
    if (!text) return unusable("cannot be read (" + path + ")");
    Parsed parsed = parse(path, *text);
    if (parsed.isJson) cache().emplace(std::move(path), parsed.doc);
    return parsed.doc;
}

void prepareDocuments(const std::vector<std::string>& files) {
    const FileUtils& fileUtils = FileUtils::instance();
    for (const std::string& file : files) {
        const std::string path = fileUtils.fullPath(file);
        // Cached files are skipped because loadDocument would answer from the cache and never
        // claim the result. Names that are not found are passed over silently; loading them
        // reports the problem.
        if (!path.empty() && !cache().count(path)) ahead().request(path);
    }
}

void waitForPreparedDocuments() {
    ahead().waitIdle();
}

std::size_t documentsTakenAsPrepared() {
    return g_takenAsPrepared;
}

namespace {
// The last whole-file problem logged and the loader that met it, kept so the other loader does not
// repeat the line for the same file.
struct WholeFileProblem {
    Loader by = Loader::Tree;
    std::string file, problem;
};
std::optional<WholeFileProblem> g_lastWholeFileProblem;
}  // namespace

void logProblem(Loader by, std::string_view file, const LayoutDocument& doc,
                const std::string& problem) {
    // Both sections carry the same text when the file as a whole failed; a problem in one section
    // leaves the two different.
    const bool wholeFile = doc.rootError == doc.timelineError;
    const auto& last = g_lastWholeFileProblem;
    // With the tree loader first, its failure is logged and the other loader's matching failure
    // right after is silent. The same loader failing twice in a row logs twice.
    const bool saidForThePair =
        wholeFile && last && last->by != by && last->file == file && last->problem == problem;
    // The reference above points at this same optional, so the comparison has to be finished
    // before the reset. Clearing it also means one logged line silences at most one repeat.
    g_lastWholeFileProblem.reset();
    if (saidForThePair) return;
    log("LAYOUT: [%.*s] %s", static_cast<int>(file.size()), file.data(), problem.c_str());
    // The name is copied because the view may not outlive this call.
    if (wholeFile) g_lastWholeFileProblem = WholeFileProblem{by, std::string(file), problem};
}

// A load that succeeds in between ends the pairing, so a later failure is logged again even if it
// is the same one.
void loadedWell() {
    g_lastWholeFileProblem.reset();
}

// Drops the work done ahead as well as the cache, and the remembered problem, so the next failure
// is logged. Documents still held by callers live on through their shared pointers.
void clearDocumentCache() {
    ahead().clear();
    cache().clear();
    g_lastWholeFileProblem.reset();
}

}  // namespace engine::layout_detail
