// Plays a layout file's keyframes. Frames are whole numbers computed from the time accumulated
// since play, and a frame is applied only when it changes, so a held or paused timeline costs
// nothing and never fights code that moves its nodes afterwards.
#include "engine/layout/Timeline.h"

#include <algorithm>
#include <cmath>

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

// The key in force at the frame for properties that hold until the next key.
const Keyframe& heldKey(const std::vector<Keyframe>& keys, int frame) {
    auto after = std::upper_bound(keys.begin(), keys.end(), frame,
                                  [](int f, const Keyframe& k) { return f < k.frame; });
    return after == keys.begin() ? keys.front() : *(after - 1);
}

// The stretch of keys a frame lies in (-1 before the first key) and whether the value stands
// still there: before the first key, after the last, between two equal keys, and always for
// visibility and pictures, which hold from key to key.
std::pair<int, bool> segmentOf(const TrackSpec& track, int frame) {
    const auto& keys = track.keys;
    auto after = std::upper_bound(keys.begin(), keys.end(), frame,
                                  [](int f, const Keyframe& k) { return f < k.frame; });
    const int s = static_cast<int>(after - keys.begin()) - 1;
    if (s < 0 || after == keys.end()) return {s, true};
    if (track.property == TrackProperty::Visible || track.property == TrackProperty::Image)
        return {s, true};
    const Keyframe& a = keys[static_cast<std::size_t>(s)];
    return {s, a.x == after->x && a.y == after->y};
}

// Linear between the keys around the frame; the first and last keys hold outside them.
void interpolate(const std::vector<Keyframe>& keys, int frame, float& x, float& y) {
    auto after = std::upper_bound(keys.begin(), keys.end(), frame,
                                  [](int f, const Keyframe& k) { return f < k.frame; });
    if (after == keys.begin() || after == keys.end()) {
        const Keyframe& k = after == keys.begin() ? keys.front() : keys.back();
        x = k.x;
        y = k.y;
        return;
    }
    const Keyframe& a = *(after - 1);
    const Keyframe& b = *after;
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
    bound_ = true;
    if (!spec_) return;
    for (const TrackSpec& track : spec_->tracks) {
        Node* node = findNode(target, track.node);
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
        bindings_.push_back({node->weak_from_this(), &track});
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
        frame = from_ + static_cast<int>(std::fmod(elapsed, length + 1.0));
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

// A play or a jump sets every track, still or not: it is the code asking for that frame.
void Timeline::applyEverything(int frame) {
    for (Binding& b : bindings_) b.heldSegment = -2;
    apply(frame);
}

void Timeline::apply(int frame) {
    for (Binding& b : bindings_) {
        const std::shared_ptr<Node> node = b.node.lock();
        if (!node) continue;
        const TrackSpec& track = *b.track;
        // While frames advance through a stretch where the value stands still, it is set once, on
        // entering: so code may move a node while the timeline plays past it.
        const auto [segment, still] = segmentOf(track, frame);
        if (still && segment == b.heldSegment) continue;
        b.heldSegment = still ? segment : -2;
        float x = 0.f, y = 0.f;
        switch (track.property) {
            case TrackProperty::Position:
                interpolate(track.keys, frame, x, y);
                node->setPosition(x, y);
                break;
            case TrackProperty::Scale:
                interpolate(track.keys, frame, x, y);
                node->setScale(x, y);
                break;
            case TrackProperty::Rotation:
                interpolate(track.keys, frame, x, y);
                node->setRotation(x);
                break;
            case TrackProperty::Opacity:
                interpolate(track.keys, frame, x, y);
                node->setOpacity(static_cast<std::uint8_t>(std::lround(std::clamp(x, 0.f, 255.f))));
                break;
            case TrackProperty::Visible:
                node->setVisible(heldKey(track.keys, frame).x != 0.f);
                break;
            case TrackProperty::Image: {
                auto* sprite = static_cast<Sprite*>(node.get());  // checked when bound
                const std::string& image =
                    track.images[static_cast<std::size_t>(heldKey(track.keys, frame).image)];
                if (sprite->getImageName() != image) sprite->setTexture(image);
                break;
            }
        }
    }
}

std::shared_ptr<Timeline> loadTimeline(std::string_view file) {
    const auto doc = layout_detail::loadDocument(file);
    if (!doc->timelineError.empty()) {
        log("LAYOUT: [%.*s] %s", static_cast<int>(file.size()), file.data(),
            doc->timelineError.c_str());
        return std::make_shared<Timeline>(std::string(file), nullptr);
    }
    return std::make_shared<Timeline>(std::string(file), doc->timeline);
}

}  // namespace engine
