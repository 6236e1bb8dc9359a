// Everything the engine keeps for the whole run, in one object: the stage (director), the
// asset folders, the picture cache, the ports, the log's and the trace's state, the main
// thread's task queue and the scene graph's counters. Its members are destroyed in the reverse
// of the order below, so the stage goes first, while the ports, the log and the task queue it
// may still use are there. Tests put it back as it started with one call, reset().
//
// The one context is made on first use and lives until the process exits: network workers post
// to its task queue and write to its log until their pools have stopped at exit, and the
// browser's main loop never returns from main, so no backend can own it on its stack.
#pragma once

#include <cstdint>
#include <deque>
#include <functional>
#include <iosfwd>
#include <memory>
#include <mutex>
#include <string>
#include <unordered_set>
#include <vector>

#include "engine/core/Geometry.h"
#include "engine/core/Log.h"

namespace engine {

class ActionHost;
class Director;
class EventDispatcher;
class FileUtils;
class Node;
class TextureCache;
struct Platform;

namespace detail {

struct LogState {
    LogSink sink;
    LogLevel threshold = LogLevel::Warning;
    // Warnings already on standard error: a missing picture asked for every frame is one line.
    std::unordered_set<std::string> warned;
    // Lines may come from network workers; the state and standard error are shared.
    std::mutex mutex;
};

struct TraceState {
    bool enabled = false;  // read by every emit: with no trace open it is the only cost
    std::unique_ptr<std::ofstream> file;
    std::ostream* out = nullptr;
    std::string path;
    bool failed = false;
    std::function<double()> clock;  // game seconds; the director's
};

struct TaskQueue {
    std::mutex mutex;
    std::deque<std::function<void()>> tasks;
};

// What the scene graph shares between all its nodes, and what the stage hands down to it.
struct SceneGraphState {
    std::uint64_t nextArrival = 1;
    // Moves with anything that can change the drawing order of any tree: a child added,
    // removed or given a new local z, a global z changed, a subtree entering or leaving the
    // stage. A ranking of nodes in drawing order stays good while this number stays the same;
    // it only ever rises, so an old ranking never looks good again.
    std::uint64_t drawingOrderVersion = 1;
    // Rises when a node is shown or hidden: the set of drawn nodes may differ.
    std::uint64_t shownVersion = 1;
    // Nodes whose look (place, size, turn, scale, opacity, colour, picture) changed since a
    // draw cache last read them, each once (marked with the current epoch). Past the cap the
    // overflow flag tells the cache to rebuild, so a run with no cache keeps a bounded list.
    static constexpr std::size_t kMaxLookChanges = 1024;
    std::vector<Node*> lookChanges;
    bool lookChangesOverflow = false;
    std::uint64_t lookEpoch = 1;
    Size stageSize;
    ActionHost* actionHost = nullptr;
    EventDispatcher* stageDispatcher = nullptr;
    // Particle files whose problem was logged already: each is said once a run.
    std::unordered_set<std::string> reportedParticles;
};

struct NetState {
    // Requests and downloads in flight over every client (main thread only).
    std::size_t pendingRequests = 0;
    std::size_t pendingDownloads = 0;
};

}  // namespace detail

class Context {
  public:
    Context();
    ~Context();
    Context(const Context&) = delete;
    Context& operator=(const Context&) = delete;

    // A fresh engine, as tests start from: no scene, listener, queued input or action, the clock
    // at 0 and 1/60 s frames, the stand-in ports, no picture known. The asset folders, the log's
    // settings, the trace, the voice files and the counters stay as they are.
    void reset();

    Director& director() { return *director_; }
    FileUtils& files() { return *files_; }
    TextureCache& textures() { return *textures_; }
    Platform& ports() { return *ports_; }

    detail::LogState log;
    detail::TraceState trace;
    detail::TaskQueue mainThread;
    detail::SceneGraphState sceneGraph;
    detail::NetState net;
    // File names (or parts of them) that mark a sound as a spoken line; the game says at start.
    std::vector<std::string> voiceFiles;

  private:
    std::unique_ptr<FileUtils> files_;
    std::unique_ptr<Platform> ports_;
    std::unique_ptr<TextureCache> textures_;
    std::unique_ptr<Director> director_;  // last: destroyed first
};

// The running engine's context, made on the first call. Defined once in the engine, so the
// modules the program loads share the program's.
Context& context();

}  // namespace engine
