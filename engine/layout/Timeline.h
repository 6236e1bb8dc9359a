// A layout file's timeline: keyframed properties of named nodes, played in named frame ranges.
// It is a forever action run on one node at a time (normally the root built from the same
// file); its tracks address nodes by path from that node and touch only what they animate.
#pragma once

#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/actions/Action.h"

namespace engine {

namespace layout_detail {
struct TimelineSpec;
struct TrackSpec;
}  // namespace layout_detail

// A named range of frames, both ends included.
struct TimelineAnimation {
    std::string name;
    int from = 0;
    int to = 0;
};

class Timeline : public Action {
  public:
    // An empty timeline: no animations, and every call on it is ignored.
    Timeline();
    // Without parsed data: an empty timeline that still knows its file.
    Timeline(std::string file, std::shared_ptr<const layout_detail::TimelineSpec> data);
    ~Timeline() override;

    // Jumps to the animation's first frame and applies it at once, then advances at the file's
    // frame rate while the node is on the running stage. Once: holds the last frame and stops
    // playing. Loop: the frame after the last is the first. An unknown name is logged and
    // ignored. Called before the timeline runs on a node, it takes effect when it starts.
    // Its clock starts at each play, not when it is run on its node.
    bool firstStepCountsTime() const override { return true; }
    void play(std::string_view name, bool loop);
    // Applies the frame (clamped to 0..getLastFrame()) and stops advancing.
    void gotoFrameAndPause(int frame);

    // The frame last applied (0 before any play or jump).
    int getCurrentFrame() const { return frame_; }
    bool isPlaying() const { return playing_; }
    bool isLooping() const { return loop_; }
    bool hasAnimation(std::string_view name) const;
    const TimelineAnimation* findAnimation(std::string_view name) const;
    const std::vector<TimelineAnimation>& getAnimations() const;
    // The asset name it was loaded from, even when loading failed.
    const std::string& getFile() const { return file_; }
    double getFps() const;
    int getLastFrame() const;
    // False when loading failed (the empty timeline).
    bool isLoaded() const { return spec_ != nullptr; }

    // Resolves the track paths against the target (a missing node is logged and its track
    // skipped) and applies the frame of a play or jump asked for before the start.
    void startWithTarget(Node* target) override;
    void step(double dt) override;
    void update(double) override {}

  private:
    struct Binding {
        std::weak_ptr<Node> node;
        Node* raw;  // the node, while `node` has not expired
        const layout_detail::TrackSpec* track;
        int segment = -1;  // cursor: the stretch of keys the last applied frame lay in
        // Frames [heldFrom, heldTo) of the still stretch last set: nothing to do inside it.
        int heldFrom = 0;
        int heldTo = 0;
    };
    void apply(int frame);
    void applyEverything(int frame);
    void applyTrack(Binding& b, int frame);
    static void seek(Binding& b, int frame);

    std::string file_;
    std::shared_ptr<const layout_detail::TimelineSpec> spec_;
    // Nodes are held weakly: code may remove an animated node while the timeline lives on.
    std::vector<Binding> bindings_;
    // Frames [quietFrom_, quietTo_) over which every still track stays still as last set; a
    // frame there looks only at the tracks in moving_ (indexes in bindings_, in file order).
    int quietFrom_ = 0;
    int quietTo_ = 0;
    std::vector<std::size_t> moving_;
    bool bound_ = false;
    bool commanded_ = false;  // a play or jump has set a frame to show
    bool playing_ = false;
    bool loop_ = false;
    int from_ = 0;
    int to_ = 0;
    int frame_ = 0;
    double time_ = 0.0;  // seconds since the animation started
};

// The timeline of a layout file. A missing or broken file gives an empty timeline (one log
// line); a file without a timeline gives one without animations.
std::shared_ptr<Timeline> loadTimeline(std::string_view file);

}  // namespace engine
