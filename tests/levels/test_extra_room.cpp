// A room added as docs/architecture.md tells (the shared start from RoomStart, a row of its
// own, its story, the decoration and its end) plays through to its level-complete dialog with
// the autoplay bot's hand. It does not ship: it stands on level 1's layout under a number of
// its own.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "app/Autoplay.h"
#include "levels/LevelBuilders.h"
#include "levels/LevelScene.h"
#include "levels/RoomStart.h"
#include "progress/LevelUp.h"
#include "support/GameFixture.h"

namespace {

class ExtraRoom : public LevelScene<ExtraRoom> {
  public:
    static constexpr const char* kClassName = "ExtraRoom";
    enum Tool { Cement = kRoomTools };

    static LevelSpec buildSpec() {
        RoomStart room;
        room.number = 5;
        room.className = kClassName;
        room.startSound = "sounds/level1/speaking/start.mp3";
        room.basketHint = {233, 213};
        room.rubHints = {{{132, 118}, {385, 98}, {584, 465}, {559, 258}}};
        room.rubHomes = {{{229.58f, 245}, {192.86f, 284}, {224.16f, 111.16f}, {172.08f, 118.3f}}};
        room.afterTable = [](LevelScript& s) {
            s.play("stairZoomInCome", 1).loop("cementAni").offerTool(Cement);
        };
        LevelSpec L = beginRoom(room);
        // The fixture's files: level 1's, as a new room's own would be named after its number.
        L.sceneFile = "level1.csb";
        L.characterFile = "level1_girl.csb";
        L.decoration.itemPrefix = "level1/item_";
        L.decoration.decorationNodes = {"carpet", "deco2", "shadow1", " flowerDeco"};

        L.tools.push_back(
            dropTool("cement", "bowl", 1730, {496, 194}, {723.52f, 179.77f}, "cementAni"));
        L.beganOrder = {family(BasketItems), tool(BrushDust), tool(Wiper),
                        tool(BrushSpider),   tool(Towel),     tool(Cement)};
        L.movedOrder = L.beganOrder;
        L.endedOrder = familiesFirst(L.movedOrder);

        L.tools[Cement].success = [](LevelScript& s) {
            s.work("cementMove", "sounds/tool/flour-pour.mp3", 3.333).cheer().wait(1);
            s.then([] { ++cementPoured; }).play("dressUpScreenCome");
        };
        L.ending = [](LevelScript& s) { s.frame(3910).wait(2).endLevel(); };
        return L;
    }

    static inline int cementPoured = 0;
};

class AnExtraRoom : public test::GameTest {};

TEST_F(AnExtraRoom, PlaysFromItsTablesToItsDialog) {
    ExtraRoom::cementPoured = 0;
    engine::Director::instance().runWithScene(ExtraRoom::createScene());
    std::vector<std::string> lines;
    Autoplay bot([&](const std::string& line) { lines.push_back(line); });
    double seconds = 0.0;
    ASSERT_TRUE(bot.playLevel(5, seconds)) << bot.failure();
    ASSERT_EQ(lines.size(), 1u);
    EXPECT_EQ(lines[0].rfind("level 5: ", 0), 0u) << lines[0];
    EXPECT_EQ(ExtraRoom::cementPoured, 1) << "its own row was never played";
    // The shared start and its own stage took their time before the dialog came.
    EXPECT_GT(seconds, 20.0);

    engine::Scene* scene = engine::Director::instance().getRunningScene();
    ASSERT_NE(scene, nullptr);
    EXPECT_EQ(scene->getName(), ExtraRoom::kClassName);
    bool dialog = false;
    for (const auto& layer : scene->getChildren())
        for (const auto& c : layer->getChildren())
            dialog |= dynamic_cast<LevelUp*>(c.get()) != nullptr;
    EXPECT_TRUE(dialog);
}

}  // namespace
