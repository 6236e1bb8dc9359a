// A node name a level asks for and its layout lacks (a slip in a table row or a story step) is
// said once, naming the level and the name, however often it is asked for; the level goes on.
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Log.h"
#include "engine/director/Director.h"
#include "engine/scene/Scene.h"
#include "levels/GamePlaySceneCleaning.h"
#include "levels/LevelBuilders.h"
#include "levels/RoomStart.h"
#include "support/GameFixture.h"

namespace {

// A room on level 1's layout (the shared start and a row of its own) whose own row names its
// target "bowll".
class MistypedRoom : public LevelScene<MistypedRoom> {
  public:
    static constexpr const char* kClassName = "MistypedRoom";
    enum Tool { Cement = kRoomTools };

    static LevelSpec buildSpec() {
        RoomStart room;
        room.number = 1;
        room.className = kClassName;
        room.startSound = "sounds/level1/speaking/start.mp3";
        room.basketHint = {233, 213};
        room.rubHints = {{{132, 118}, {385, 98}, {584, 465}, {559, 258}}};
        room.rubHomes = {{{229.58f, 245}, {192.86f, 284}, {224.16f, 111.16f}, {172.08f, 118.3f}}};
        room.afterTable = [](LevelScript& s) { s.offerTool(Cement); };
        LevelSpec L = beginRoom(room);
        L.sceneFile = "level1.csb";
        L.characterFile = "level1_girl.csb";
        L.decoration.itemPrefix = "level1/item_";
        L.decoration.decorationNodes = {"carpet", "deco2", "shadow1", " flowerDeco"};
        L.tools.push_back(
            dropTool("cement", "bowll", 1730, {496, 194}, {723.52f, 179.77f}, "cementAni"));
        L.beganOrder = {family(BasketItems), tool(BrushDust), tool(Wiper),
                        tool(BrushSpider),   tool(Towel),     tool(Cement)};
        L.movedOrder = L.beganOrder;
        L.endedOrder = familiesFirst(L.movedOrder);
        L.ending = [](LevelScript& s) { s.endLevel(); };
        return L;
    }
};

CleaningLevel* levelOf(engine::Scene* scene) {
    for (const auto& layer : scene->getChildren())
        if (auto* level = dynamic_cast<CleaningLevel*>(layer.get())) return level;
    return nullptr;
}

// The level's lines about nodes it lacks.
std::vector<std::string> levelLines(const engine::LogCapture& log) {
    std::vector<std::string> found;
    for (const auto& line : log.lines())
        if (line.rfind("LEVEL: ", 0) == 0) found.push_back(line);
    return found;
}

CleaningLevel* startLevel(std::shared_ptr<engine::Scene> scene) {
    engine::Director::instance().runWithScene(scene);
    return levelOf(scene.get());
}

struct StepCase {
    const char* name;  // the mistyped name each step of the case asks for
    std::function<void(LevelScript&, const std::string&)> steps;
};

class AMistypedNameInAStep : public test::GameTest,
                             public ::testing::WithParamInterface<StepCase> {};

// Every step that acts on a node by name, each asked twice in one story.
TEST_P(AMistypedNameInAStep, IsSaidOnceNamingTheLevelAndTheName) {
    engine::LogCapture log;
    CleaningLevel* level = startLevel(GamePlaySceneCleaning::createScene());
    ASSERT_NE(level, nullptr);
    ASSERT_TRUE(levelLines(log).empty())
        << "level 1 itself asks for a node it lacks: " << levelLines(log)[0];

    const std::string name = GetParam().name;
    bool reachedTheEnd = false;
    LevelScript s = level->script();
    GetParam().steps(s, name);
    s.wait(0.5);
    GetParam().steps(s, name);
    s.then([&] { reachedTheEnd = true; });
    s.runOn(level);
    wait(2.0);

    EXPECT_TRUE(reachedTheEnd) << "the story stopped at the missing node";
    const auto lines = levelLines(log);
    ASSERT_EQ(lines.size(), 1u) << "said " << lines.size() << " times";
    EXPECT_EQ(lines[0], "LEVEL: [level1.csb] level 1 has no node \"" + name +
                            "\"; what needs it does nothing");
}

INSTANTIATE_TEST_SUITE_P(
    Steps, AMistypedNameInAStep,
    ::testing::Values(
        StepCase{"endParticel", [](LevelScript& s, const std::string& n) { s.restartParticle(n); }},
        StepCase{"carpt", [](LevelScript& s, const std::string& n) { s.show(n).hide(n); }},
        StepCase{"vaseDecco", [](LevelScript& s, const std::string& n) { s.picture(n, "x.png"); }},
        StepCase{"shadw1", [](LevelScript& s, const std::string& n) { s.opacity(n, 40); }},
        StepCase{"bowll",
                 [](LevelScript& s, const std::string& n) {
                     s.place(n, {1.f, 2.f});
                 }},
        StepCase{"stairz", [](LevelScript& s, const std::string& n) { s.on(n, {}); }},
        // A path whose parent is there and whose child is not.
        StepCase{"char/hed", [](LevelScript& s, const std::string& n) { s.hide(n); }}),
    [](const auto& info) {
        std::string id = info.param.name;
        std::replace(id.begin(), id.end(), '/', '_');
        return id;
    });

class AMistypedNameInATable : public test::GameTest {};

TEST_F(AMistypedNameInATable, IsSaidOnceWhenTheLevelIsBuiltAndTheLevelStillRuns) {
    engine::LogCapture log;
    ASSERT_NE(startLevel(MistypedRoom::createScene()), nullptr);
    wait(3.0);
    const auto lines = levelLines(log);
    ASSERT_EQ(lines.size(), 1u);
    EXPECT_EQ(lines[0],
              "LEVEL: [level1.csb] level 1 has no node \"bowll\"; what needs it does nothing");
}

}  // namespace
