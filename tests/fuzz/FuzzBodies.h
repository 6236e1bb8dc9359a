// What the fuzz targets do with one input, shared with the regression test that replays the
// kept inputs in every build (tests/engine/fuzz/test_fuzz_regressions.cpp). A broken promise
// (more particles than the bound, an error count that does not add up) aborts; what the input
// gave is returned, for the regression test to hold against what it must give.
#pragma once

#include <algorithm>
#include <climits>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <fstream>
#include <sstream>
#include <string>
#include <string_view>
#include <vector>

#include "engine/assets/FileUtils.h"
#include "engine/core/Context.h"
#include "engine/core/Log.h"
#include "engine/core/Trace.h"
#include "engine/director/Director.h"
#include "engine/headless/HeadlessBackend.h"
#include "engine/layout/Layout.h"
#include "engine/layout/Timeline.h"
#include "engine/platform/Platform.h"
#include "engine/runner/ScriptRunner.h"
#include "engine/scene/ParticleSystem.h"
#include "engine/scene/Scene.h"
#include "engine/scene/TextureCache.h"

namespace fuzz {

struct LayoutOutcome {
    std::vector<std::string> log;  // every line said while it was loaded and played
    std::string rootName;
    engine::Vec2 rootPosition;
    float rootRotation = 0.f;  // after the jump past the end
    double fps = 0.0;
    std::size_t animations = 0;
};

struct ParticleOutcome {
    std::string problem;  // what the reader said of the file
    engine::ParticleSettings settings;
    std::size_t mostParticles = 0;  // the most alive at once
};

struct ScriptOutcome {
    bool ok = false;
    int errors = 0;
    std::string trace;  // the run's trace, JSON lines
    std::vector<std::string> log;
};

// A clean stage for one input, as the engine tests set it up.
inline std::shared_ptr<engine::Scene> freshStage(double frameSeconds = 1.0 / 30.0) {
    engine::context().reset();
    auto& d = engine::Director::instance();
    d.setAnimationInterval(frameSeconds);
    d.setDesignResolution({960.f, 640.f}, engine::ResolutionPolicy::ExactFit);
    auto scene = engine::Scene::create();
    d.runWithScene(scene);
    return scene;
}

// The input as a layout file "f.csb" in `folder` (the asset root): its node tree is built and
// put on the stage, its timeline run, every animation played (the first 16) and a few frames
// stepped, then a jump past the end.
inline LayoutOutcome layoutFile(std::string_view input, const std::string& folder) {
    LayoutOutcome out;
    engine::LogCapture log;
    auto scene = freshStage();
    engine::FileUtils::instance().setAssetRoot(folder);
    engine::clearLayoutCache();
    std::ofstream(folder + "/f.csb", std::ios::binary | std::ios::trunc)
        .write(input.data(), static_cast<std::streamsize>(input.size()));
    auto root = engine::loadLayout("f.csb");
    if (!root) std::abort();  // a broken file gives an empty node, never none
    scene->addChild(root);
    auto timeline = engine::loadTimeline("f.csb");
    root->runAction(timeline);
    engine::headless::stepFrames(2);
    int played = 0;
    for (const auto& animation : timeline->getAnimations()) {
        if (++played > 16) break;
        timeline->play(animation.name, played % 2 == 0);
        engine::headless::stepFrames(3);
    }
    timeline->gotoFrameAndPause(INT_MAX);
    engine::headless::stepFrames(1);
    out.rootName = root->getName();
    out.rootPosition = root->getPosition();
    out.rootRotation = root->getRotation();
    out.fps = timeline->getFps();
    out.animations = timeline->getAnimations().size();
    engine::Director::instance().reset();
    engine::clearLayoutCache();
    out.log = log.lines();
    return out;
}

// The input as a particle file's text: read, built and run for a second, within the bounds.
inline ParticleOutcome particleFile(std::string_view input) {
    ParticleOutcome out;
    auto scene = freshStage();
    const auto settings = engine::ParticleSettings::fromPlist(input, &out.problem);
    out.settings = settings;
    if (settings.maxParticles < 1 ||
        settings.maxParticles > engine::ParticleSettings::kMaxParticles)
        std::abort();
    auto emitter = engine::ParticleSystem::create(settings);
    scene->addChild(emitter);
    for (int frame = 0; frame < 30; ++frame) {
        const std::size_t before = emitter->particleCount();
        engine::headless::stepFrames(1);
        const std::size_t now = emitter->particleCount();
        if (now > static_cast<std::size_t>(settings.maxParticles) ||
            now > before + engine::ParticleSettings::kMaxEmittedPerUpdate)
            std::abort();
        out.mostParticles = std::max(out.mostParticles, now);
    }
    engine::Director::instance().reset();
    return out;
}

// The input as a script, run against a stage with one named node. Frames last an hour of
// game time so that the longest wait is a couple of dozen frames; "frames" lines asking for
// more than a thousand are left out, since only their length differs.
inline ScriptOutcome script(std::string_view input) {
    ScriptOutcome out;
    engine::LogCapture log;
    auto scene = freshStage(3600.0);
    auto button = engine::Node::create();
    button->setName("btn");
    button->setContentSize({50.f, 50.f});
    button->setPosition(100.f, 100.f);
    scene->addChild(button);

    std::string kept;
    std::istringstream lines{std::string(input)};
    for (std::string line; std::getline(lines, line);) {
        std::istringstream words(line);
        std::string command, count;
        words >> command >> count;
        if (command == "frames" && count.size() > 3) continue;
        kept += line + "\n";
    }
    std::ostringstream trace;
    engine::trace::openStream(&trace);
    engine::ScriptRunner runner;
    std::istringstream in(kept);
    out.ok = runner.run(in);
    out.errors = runner.errorCount();
    engine::trace::openStream(nullptr);
    if (out.ok != (out.errors == 0)) std::abort();
    engine::Director::instance().reset();
    out.trace = trace.str();
    out.log = log.lines();
    return out;
}

}  // namespace fuzz
