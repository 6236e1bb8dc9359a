// The parsed form of a layout file (its node tree and its timeline), shared by the layout
// loader and the timeline loader and cached per resolved file, so a file is parsed once.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/Geometry.h"
#include "engine/layout/Timeline.h"

namespace engine::layout_detail {

enum class NodeKind { Node, Sprite, Particles, Layout };

// Which node fields the file gave: a nested layout node overrides only those.
enum NodeField : std::uint32_t {
    kFieldName = 1u << 0,
    kFieldPosition = 1u << 1,
    kFieldAnchor = 1u << 2,
    kFieldSize = 1u << 3,
    kFieldScale = 1u << 4,
    kFieldRotation = 1u << 5,
    kFieldOpacity = 1u << 6,
    kFieldVisible = 1u << 7,
    kFieldZ = 1u << 8,
    kFieldGlobalZ = 1u << 9,
    kFieldTag = 1u << 10,
    kFieldColor = 1u << 11,
};

// Absent fields hold the defaults of the node's kind.
struct NodeSpec {
    NodeKind kind = NodeKind::Node;
    std::uint32_t present = 0;
    std::string name;
    std::string image;  // sprites
    std::string file;   // particles: ".plist"; layout: the nested layout file
    Vec2 position;
    Vec2 anchor;
    Size size;
    float scaleX = 1.f, scaleY = 1.f;
    float rotation = 0.f;
    std::uint8_t opacity = 255;
    bool visible = true;
    int z = 0;
    float globalZ = 0.f;
    int tag = -1;
    Color3B color;
    std::vector<NodeSpec> children;
};

enum class TrackProperty { Position, Scale, Rotation, Opacity, Visible, Image };

// One key: x (and y for pairs) hold the value; visible keys hold 0 or 1; image keys hold an
// index into the track's image names.
struct Keyframe {
    int frame = 0;
    float x = 0.f;
    float y = 0.f;
    int image = -1;
};

struct TrackSpec {
    std::size_t index = 0;  // its place in the file, for messages
    std::string node;       // path from the timeline's node; "" is that node itself
    TrackProperty property = TrackProperty::Position;
    std::vector<Keyframe> keys;  // sorted by frame, never empty
    std::vector<std::string> images;
};

struct TimelineSpec {
    double fps = 60.0;
    std::vector<TimelineAnimation> animations;
    std::vector<TrackSpec> tracks;
    int lastFrame = 0;  // the last frame of any animation or key
};

struct LayoutDocument {
    std::string path;  // resolved
    NodeSpec root;
    std::string rootError;  // non-empty: the node tree is unusable, this says why
    std::shared_ptr<const TimelineSpec> timeline;
    std::string timelineError;  // non-empty: the timeline is unusable, this says why
};

// The parsed document of an asset name, from the cache or read and parsed now; never null.
// A missing file or a JSON syntax error sets both section errors (such documents are not
// cached, so a file that appears or is mended later is read again). A document parsed ahead
// (prepareDocuments) is taken when its file is unchanged since. Main thread only.
std::shared_ptr<const LayoutDocument> loadDocument(std::string_view file);

// Has these asset names read and parsed on a worker thread, those not cached yet; main thread.
void prepareDocuments(const std::vector<std::string>& files);

// Waits until the worker has parsed what it was given (tests).
void waitForPreparedDocuments();
// Documents loaded as parsed ahead, since the process began.
std::size_t documentsTakenAsPrepared();

// Forgets the parsed documents, those parsed ahead too.
void clearDocumentCache();

// A file unusable as a whole (missing, not JSON, the wrong format) fails its node tree and its
// timeline alike, and the game loads the one right after the other: its problem is logged
// once for the pair. Logs "LAYOUT: [file] problem" unless the same file's same whole-file
// problem was the last one logged by the other loader, since which nothing else was loaded.
enum class Loader { Tree, Timeline };
void logProblem(Loader by, std::string_view file, const LayoutDocument& doc,
                const std::string& problem);
// A tree or timeline loaded without a problem: a later one is logged again.
void loadedWell();

}  // namespace engine::layout_detail
