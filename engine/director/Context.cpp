// The context's parts come from every layer of the engine, and the director's folder is the
// lowest that sees them all.
#include "engine/core/Context.h"

#include <fstream>

#include "engine/assets/FileUtils.h"
#include "engine/director/Director.h"
#include "engine/platform/Platform.h"
#include "engine/scene/TextureCache.h"

namespace engine {

Context& context() {
    static Context c;
    return c;
}

// Made inside the first context() call: nothing here may call it again, so the parts are wired
// through the members themselves.
Context::Context()
    : files_(std::make_unique<FileUtils>()),
      ports_(std::make_unique<Platform>()),
      textures_(std::make_unique<TextureCache>()),
      director_(std::unique_ptr<Director>(new Director)) {
    Director& d = *director_;
    trace.clock = [&d] { return d.getTime(); };
    sceneGraph.actionHost = &d.getActionManager();
    sceneGraph.stageDispatcher = &d.getEventDispatcher();
    sceneGraph.stageSize = d.getVisibleSize();
}

// Nodes released with the stage find no action host and no dispatcher, as nothing steps or
// dispatches any more.
Context::~Context() {
    sceneGraph.actionHost = nullptr;
    sceneGraph.stageDispatcher = nullptr;
    trace.clock = nullptr;
    director_.reset();
}

void Context::reset() {
    director_->reset();
    *ports_ = Platform{};
    textures_->removeAllTextures();
}

}  // namespace engine
