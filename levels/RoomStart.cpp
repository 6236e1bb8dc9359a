#include "levels/RoomStart.h"

#include "levels/CleaningLevel.h"
#include "levels/LevelBuilders.h"
#include "levels/LevelScript.h"
#include "levels/Levels.h"

using Room = CleaningLevel;

namespace {
// A stage's success: the tool's own "Go", the next tool's "Come" and its attention loop.
ScriptBuilder handOver(std::string gone, bool pause, std::string next, std::string attention,
                       int nextTool) {
    return [=](LevelScript& s) {
        s.play(gone, 1).voice();
        if (pause) s.wait(1);
        s.play(next, 1).loop(attention).offerTool(nextTool);
    };
}

// The story of stages 1 to 5: the girl walks in, the basket, then each rub tool hands over to
// the next; after the towel the room's own story begins.
void addStartStory(LevelSpec& L, const RoomStart& room) {
    L.intro = [room](LevelScript& s) {
        s.line(room.startSound, room.greeting.empty() ? room.startSound : room.greeting);
        s.play("girlCome").wait(2);
        if (room.afterEntrance) room.afterEntrance(s);
        s.play("basketCome")
            .characterLoop()
            .wait(1)
            .loop("itemAni1")
            .offerItem(Room::BasketItems)
            .storeStarts(Room::BasketItems)
            .line("sounds/level1/speaking/dustBin.mp3", "");  // guided: the room's own, above
    };
    L.families[Room::BasketItems].finale = [](LevelScript& s) {
        s.cheer().wait(1).play("basketGo", 1).play("brushDustCome", 1);
        s.loop("brushDustBlink").offerTool(Room::BrushDust);
    };
    L.tools[Room::BrushDust].success =
        handOver("brushDustGo", false, "wiperCome", "wiperBlink", Room::Wiper);
    L.tools[Room::Wiper].success =
        handOver("wiperGo", true, "brushSpiderCome", "brushSpiderBlink", Room::BrushSpider);
    L.tools[Room::BrushSpider].success =
        handOver("brushSpiderGo", true, "towelCome", "towelAni", Room::Towel);
    L.tools[Room::Towel].success = [room](LevelScript& s) {
        if (room.towelExit) {
            room.towelExit(s);
        } else {
            s.play("towelGo", 1);
        }
        s.voice().wait(1);
        if (room.afterTable) room.afterTable(s);
    };
}

// The last room: its column on the right with the camera in use, no next button, and the
// end-of-game dialog.
void asLastRoom(LevelSpec& L) {
    L.buttonColumnX = 928.f;
    L.cameraScale = 1.f;
    L.cameraY = 200.f;
    L.nextY = 250.f;
    L.lastLevel = true;
}
}  // namespace

LevelSpec beginRoom(const RoomStart& room) {
    LevelSpec L;
    const std::string n = std::to_string(room.number);
    L.number = room.number;
    L.className = room.className;
    L.sceneFile = "level" + n + ".csb";
    L.characterFile = "level" + n + "_girl.csb";
    L.pressSound = "sounds/level1/press-button.mp3";
    L.decoration.itemPrefix = "level" + n + "/item_";
    L.stoppedParticles = {"dustParticle", "waterBubbles", "spiderParticle", "bubblesTable"};
    if (isLastLevel(room.number)) asLastRoom(L);

    static_assert(Room::kRoomTools == 4, "a hint and a home for each of the room's rub tools");
    const auto& hint = room.rubHints;
    const auto& home = room.rubHomes;
    const auto& held = room.rubFrames;
    L.tools = {
        rubTool("brushDust", "dustFloor", held[Room::BrushDust], hint[Room::BrushDust],
                home[Room::BrushDust], "brushDustBlink", "dustParticle",
                "sounds/level1/dust-clean.mp3", 0.8f),
        rubTool("wiper", "waterFloor", held[Room::Wiper], hint[Room::Wiper], home[Room::Wiper],
                "wiperBlink", "waterBubbles", kRubSound),
        rubTool("brushSpider", "spider", held[Room::BrushSpider], hint[Room::BrushSpider],
                home[Room::BrushSpider], "brushSpiderBlink", "spiderParticle", kRubSound),
        rubTool("towel", "dustTable", held[Room::Towel], hint[Room::Towel], home[Room::Towel],
                "towelAni", "bubblesTable", kRubSound),
    };
    FamilySpec basket = itemFamily({"item1", "item2", "item3", "item4"}, {"basket"},
                                   {room.basketFrames.begin(), room.basketFrames.end()},
                                   {room.basketHint}, "item", "sounds/level1/put-in-basket.mp3");
    basket.showOnPick = true;
    L.families = {basket};

    // Stages 1 to 5 say the same tasks in every room, each in the room's own words.
    L.sayTasks({{family(Room::BasketItems), "basket"},
                {tool(Room::BrushDust), "dust"},
                {tool(Room::Wiper), "water"},
                {tool(Room::BrushSpider), "spider"},
                {tool(Room::Towel), "table"}});
    L.decoration.taskLine = roomLine(room.number, "decorate");
    addStartStory(L, room);
    return L;
}
