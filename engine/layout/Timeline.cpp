// Plays a layout file's keyframes. Frames are whole numbers computed from the time accumulated
// since play, and a frame is applied only when it changes, so a held or paused timeline costs
// nothing and never fights code that moves its nodes afterwards.
#include "engine/layout/Timeline.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <limits>
#include <string_view>
#include <unordered_map>

#include "engine/core/Log.h"
#include "engine/core/Trace.h"
#include "engine/layout/Layout.h"
#include "engine/layout/LayoutDocument.h"
#include "engine/scene/Sprite.h"

namespace engine {
namespace {

using namespace layout_detail;

const std::vector<TimelineAnimation>& noAnimations() {
    static const std::vector<TimelineAnimation> none;
    return none;
}

const char* propertyName(TrackProperty p) {
    switch (p) {
        case TrackProperty::Position:
            return "position";
        case TrackProperty::Scale:
            return "scale";
        case TrackProperty::Rotation:
            return "rotation";
        case TrackProperty::Opacity:
            return "opacity";
        case TrackProperty::Visible:
            return "visible";
        case TrackProperty::Image:
            return "image";
    }
    return "?";
}

// Finds the tracks' nodes by path. A parent with many children is searched through a name
// index built at its first search, so binding as many tracks as there are children costs in
// proportion to their number, not to its square. Names resolve as findNode resolves them: the
// first child of the name in drawing order, empty parts of a path skipped.
class PathFinder {
  public:
    Node* find(Node* root, std::string_view path) {
        Node* node = root;
        while (node && !path.empty()) {
            const auto slash = path.find('/');
            const std::string_view name = path.substr(0, slash);
            if (!name.empty()) node = child(node, name);
            path = slash == std::string_view::npos ? std::string_view{} : path.substr(slash + 1);
        }
        return node;
    }

  private:
    static constexpr std::size_t kIndexFrom = 16;  // fewer children: a plain search is cheaper

    Node* child(Node* parent, std::string_view name) {
        const auto kids = parent->getChildren();
        if (kids.size() < kIndexFrom) return parent->getChildByName(name);
        auto [at, added] = indexes_.try_emplace(parent);
        auto& index = at->second;
        if (added) {
            index.reserve(kids.size());
            for (const auto& k : kids) index.try_emplace(k->getName(), k.get());  // first wins
        }
        const auto found = index.find(name);
        return found == index.end() ? nullptr : found->second;
    }

    std::unordered_map<const Node*, std::unordered_map<std::string_view, Node*>> indexes_;
};

constexpr int kNoEnd = std::numeric_limits<int>::max();
constexpr int kNoStart = std::numeric_limits<int>::min();

// Whether the value stands still in stretch s of the keys (-1 before the first key): before the
// first key, after the last, between two equal keys, and always for visibility and pictures,
// which hold from key to key.
bool stillIn(const TrackSpec& track, int s) {
    const auto& keys = track.keys;
    if (s < 0 || s + 1 == static_cast<int>(keys.size())) return true;
    if (track.property == TrackProperty::Visible || track.property == TrackProperty::Image)
        return true;
    const Keyframe& a = keys[static_cast<std::size_t>(s)];
    const Keyframe& b = keys[static_cast<std::size_t>(s) + 1];
    return a.x == b.x && a.y == b.y;
}

// Linear between the keys around stretch s; the first and last keys hold outside them.
void interpolate(const std::vector<Keyframe>& keys, int s, int frame, float& x, float& y) {
    if (s < 0 || s + 1 == static_cast<int>(keys.size())) {
        const Keyframe& k = s < 0 ? keys.front() : keys.back();
        x = k.x;
        y = k.y;
        return;
    }
    const Keyframe& a = keys[static_cast<std::size_t>(s)];
    const Keyframe& b = keys[static_cast<std::size_t>(s) + 1];
    const float t = static_cast<float>(frame - a.frame) / static_cast<float>(b.frame - a.frame);
    x = a.x + (b.x - a.x) * t;
    y = a.y + (b.y - a.y) * t;
}

}  // namespace

Timeline::Timeline() : Action(-1.0) {}

Timeline::Timeline(std::string file, std::shared_ptr<const TimelineSpec> data)
    : Action(-1.0), file_(std::move(file)), spec_(std::move(data)) {}

Timeline::~Timeline() = default;

const std::vector<TimelineAnimation>& Timeline::getAnimations() const {
    return spec_ ? spec_->animations : noAnimations();
}

const TimelineAnimation* Timeline::findAnimation(std::string_view name) const {
    for (const auto& a : getAnimations())
        if (a.name == name) return &a;
    return nullptr;
}

bool Timeline::hasAnimation(std::string_view name) const {
    return findAnimation(name) != nullptr;
}

double Timeline::getFps() const {
    return spec_ ? spec_->fps : 60.0;
}

int Timeline::getLastFrame() const {
    return spec_ ? spec_->lastFrame : 0;
}

void Timeline::startWithTarget(Node* target) {
    Action::startWithTarget(target);
    stopped_ = false;  // running it again is a fresh start
    bindings_.clear();
    quietFrom_ = quietTo_ = 0;
    moving_.clear();
    bound_ = true;
    if (!spec_) return;
    PathFinder paths;
    bindings_.reserve(spec_->tracks.size());
    for (const TrackSpec& track : spec_->tracks) {
        Node* node = paths.find(target, track.node);
        if (!node) {
            log("LAYOUT: [%s] track %zu (node \"%s\", \"%s\"): no such node under \"%s\"; "
                "the track is skipped",
                file_.c_str(), track.index, track.node.c_str(), propertyName(track.property),
                target ? target->getName().c_str() : "");
            continue;
        }
        if (track.property == TrackProperty::Image && !dynamic_cast<Sprite*>(node)) {
            log("LAYOUT: [%s] track %zu (node \"%s\", \"image\"): the node is not a sprite; "
                "the track is skipped",
                file_.c_str(), track.index, track.node.c_str());
            continue;
        }
        bindings_.push_back({node->weak_from_this(), node, &track});
    }
    if (commanded_) apply(frame_);
}

void Timeline::play(std::string_view name, bool loop) {
    if (!spec_) return;
    const TimelineAnimation* a = findAnimation(name);
    if (!a) {
        log("LAYOUT: [%s] has no animation \"%.*s\"; play is ignored", file_.c_str(),
            static_cast<int>(name.size()), name.data());
        return;
    }
    trace::emit("anim", {{"file", file_}, {"name", name}, {"loop", loop}});
    from_ = a->from;
    to_ = a->to;
    loop_ = loop;
    playing_ = true;
    commanded_ = true;
    time_ = 0.0;
    frame_ = from_;
    if (bound_) applyEverything(frame_);
}

void Timeline::gotoFrameAndPause(int frame) {
    if (!spec_) return;
    frame_ = std::clamp(frame, 0, spec_->lastFrame);
    playing_ = false;
    commanded_ = true;
    trace::emit("frame", {{"file", file_}, {"frame", frame_}});
    if (bound_) applyEverything(frame_);
}

void Timeline::step(double dt) {
    if (stopped_ || !playing_) return;
    time_ += dt;
    // Whole frames elapsed since the first; the epsilon lets n steps of 1/fps reach n.
    const double elapsed = std::floor((time_ + kTimeEpsilon) * spec_->fps);
    const double length = static_cast<double>(to_ - from_);
    int frame;
    if (loop_) {
        // Whole numbers of frames: the remainder of integers, as fmod would give, only cheaper.
        frame = from_ + static_cast<int>(static_cast<std::int64_t>(elapsed) %
                                         (static_cast<std::int64_t>(to_ - from_) + 1));
    } else if (elapsed >= length) {
        frame = to_;
        playing_ = false;
    } else {
        frame = from_ + static_cast<int>(elapsed);
    }
    if (frame != frame_) {
        frame_ = frame;
        apply(frame);
    }
}

// The stretch of keys the frame lies in: the last key at or before it (-1: none). Playing moves
// a frame at a time, so the stretch last used or the next one is nearly always it.
void Timeline::seek(Binding& b, int frame) {
    const auto& keys = b.track->keys;
    const int n = static_cast<int>(keys.size());
    const auto starts = [&](int s) {
        return s < 0 ? kNoStart : keys[static_cast<std::size_t>(s)].frame;
    };
    const auto ends = [&](int s) {
        return s + 1 >= n ? kNoEnd : keys[static_cast<std::size_t>(s) + 1].frame;
    };
    int s = b.segment;
    if (starts(s) <= frame && frame < ends(s)) return;
    if (s + 1 < n && ends(s) <= frame && frame < ends(s + 1)) {
        b.segment = s + 1;
        return;
    }
    auto after = std::upper_bound(keys.begin(), keys.end(), frame,
                                  [](int f, const Keyframe& k) { return f < k.frame; });
    b.segment = static_cast<int>(after - keys.begin()) - 1;
}

// A play or a jump sets every track, still or not: it is the code asking for that frame.
void Timeline::applyEverything(int frame) {
    for (Binding& b : bindings_) b.heldFrom = b.heldTo = 0;
    quietFrom_ = quietTo_ = 0;
    apply(frame);
}

// Every track that left its still stretch or moves is set; a full pass also finds the frames
// over which every still track stays still, so until one leaves them only the moving ones are
// looked at.
void Timeline::apply(int frame) {
    if (quietFrom_ <= frame && frame < quietTo_) {
        std::size_t kept = 0;
        for (const std::size_t i : moving_) {
            Binding& b = bindings_[i];
            applyTrack(b, frame);
            if (b.heldFrom < b.heldTo) {
                quietFrom_ = std::max(quietFrom_, b.heldFrom);
                quietTo_ = std::min(quietTo_, b.heldTo);
            } else {
                moving_[kept++] = i;
            }
        }
        moving_.resize(kept);
        return;
    }
    moving_.clear();
    int quietFrom = kNoStart;
    int quietTo = kNoEnd;
    for (std::size_t i = 0; i < bindings_.size(); ++i) {
        Binding& b = bindings_[i];
        applyTrack(b, frame);
        if (b.heldFrom < b.heldTo) {
            quietFrom = std::max(quietFrom, b.heldFrom);
            quietTo = std::min(quietTo, b.heldTo);
        } else {
            moving_.push_back(i);
        }
    }
    quietFrom_ = quietFrom;
    quietTo_ = quietTo;
}

void Timeline::applyTrack(Binding& b, int frame) {
    // While frames advance through a stretch where the value stands still, it is set once, on
    // entering: so code may move a node while the timeline plays past it.
    if (b.heldFrom <= frame && frame < b.heldTo) return;
    if (b.node.expired()) {  // removed for good: never looked at again
        b.heldFrom = kNoStart;
        b.heldTo = kNoEnd;
        return;
    }
    const TrackSpec& track = *b.track;
    seek(b, frame);
    const int s = b.segment;
    if (stillIn(track, s)) {
        const auto& keys = track.keys;
        b.heldFrom = s < 0 ? kNoStart : keys[static_cast<std::size_t>(s)].frame;
        b.heldTo = s + 1 == static_cast<int>(keys.size())
                       ? kNoEnd
                       : keys[static_cast<std::size_t>(s) + 1].frame;
    } else {
        b.heldFrom = b.heldTo = 0;
    }
    Node* node = b.raw;
    float x = 0.f, y = 0.f;
    switch (track.property) {
        case TrackProperty::Position:
            interpolate(track.keys, s, frame, x, y);
            node->setPosition(x, y);
            break;
        case TrackProperty::Scale:
            interpolate(track.keys, s, frame, x, y);
            node->setScale(x, y);
            break;
        case TrackProperty::Rotation:
            interpolate(track.keys, s, frame, x, y);
            node->setRotation(x);
            break;
        case TrackProperty::Opacity:
            interpolate(track.keys, s, frame, x, y);
            node->setOpacity(static_cast<std::uint8_t>(std::lround(std::clamp(x, 0.f, 255.f))));
            break;
        case TrackProperty::Visible:
            node->setVisible(track.keys[static_cast<std::size_t>(std::max(s, 0))].x != 0.f);
            break;
        case TrackProperty::Image: {
            auto* sprite = static_cast<Sprite*>(node);  // checked when bound
            const std::string& image = track.images[static_cast<std::size_t>(
                track.keys[static_cast<std::size_t>(std::max(s, 0))].image)];
            if (sprite->getImageName() != image) sprite->setTexture(image);
            break;
        }
    }
}

std::shared_ptr<Timeline> loadTimeline(std::string_view file) {
    const auto doc = layout_detail::loadDocument(file);
    if (!doc->timelineError.empty()) {
        layout_detail::logProblem(layout_detail::Loader::Timeline, file, *doc, doc->timelineError);
        return std::make_shared<Timeline>(std::string(file), nullptr);
    }
    layout_detail::loadedWell();
    return std::make_shared<Timeline>(std::string(file), doc->timeline);
}

}  // namespace engine
