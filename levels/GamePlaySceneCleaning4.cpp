#include "levels/GamePlaySceneCleaning4.h"

#include <string>

#include "engine/layout/Timeline.h"
#include "levels/LevelBuilders.h"
#include "levels/RoomStart.h"

using namespace engine;

namespace {
const char* const kCutterSound = "sounds/tool/cutter.mp3";
const char* const kNetSound = "sounds/tool/net.mp3";  // the net's and the pipe's
const char* const kFish[] = {"aquariu/fish1", "aquariu/fish2", "pot/fish1", "pot/fish2"};
const char* const kFishFiles[] = {"fish1.csb", "fish2.csb", "fish1.csb", "fish2.csb"};
}  // namespace

void GamePlaySceneCleaning4::lookUpLevelNodes() {
    if (Node* dust = node("aquariu/dust")) dust->setOpacity(255);
    startFish(true);
}

void GamePlaySceneCleaning4::startFish(bool inPotToo) {
    for (int i = 0; i < (inPotToo ? 4 : 2); ++i) {
        Node* fish = node(kFish[i]);
        if (!fish) continue;
        fish->stopAllActions();  // the loop it had, if any
        fishTimelines_[i] = loadTimeline(kFishFiles[i]);
        fish->runAction(fishTimelines_[i]);
        fishTimelines_[i]->play("fishMove1", true);
    }
}

LevelSpec GamePlaySceneCleaning4::buildSpec() {
    RoomStart room;
    room.number = 4;
    room.className = kClassName;
    room.startSound = "sounds/level3/speaking/start.mp3";  // the same greeting as level 3's
    room.greeting = roomLine(4, "hello");
    room.basketHint = {305, 178};
    room.rubHints = {{{407, 147}, {195, 251}, {845, 347}, {335, 428}}};
    room.rubHomes = {
        {{405.12f, 134.54f}, {365.43f, 138.24f}, {356.96f, 108.95f}, {364.64f, 102.81f}}};
    room.afterTable = [](LevelScript& s) {
        s.play("cutterCome", 1).loop("cutterAni1").offerTool(CutterFirst);
    };
    LevelSpec L = beginRoom(room);
    L.stoppedParticles.insert(L.stoppedParticles.end(), {"bubblesSponge", "endParticle"});
    L.decoration.park = {96, 287};
    L.decoration.decorationNodes = {"deco1", "deco2", "deco3", "deco444"};

    addThings(L);
    L.sayTasks({{tool(CutterFirst), "trim"},
                {tool(CutterSecond), "trim-again"},
                {press(Digger), "dig"},
                {family(Seeds), "seeds"},
                {family(Watering), "water-seeds"},
                {press(Net), "net"},
                {tool(Sponge), "sponge"},
                {press(Pipe), "pipe"},
                {tool(Pot), "fish"}});
    addStory(L);
    return L;
}

// What the player handles after the shared start, and the order in which a touch reaches it.
void GamePlaySceneCleaning4::addThings(LevelSpec& L) {
    // --- tools: node, target, held frame, hint, home (= guard), attention; then rub data
    L.tools.insert(
        L.tools.end(),
        {
            // The cutter serves twice, with its own held frame, hint and home each time.
            dropTool("cutter", "dummyCutter1", 1330, {288, 235}, {723.52f, 179.77f}, "cutterAni1"),
            dropTool("cutter", "dummyCutter2", 1520, {78, 354}, {83.3f, 182.42f}, "cutterAni2"),
            rubTool("sponge", "dummySponge", 4200, {609, 247}, {721.58f, 106.68f}, "spongeAni",
                    "bubblesSponge", "sounds/tool/rub.mp3"),
            dropTool("pot", "dummyPot", 4520, {523, 389}, {246.44f, 103.15f}, "potAni"),
        });
    L.tools[Sponge].changes = {fades("aquariu/dust")};  // scrubbed over its spot, the glass clears

    // --- families: one seed bag and one watering can serve the three holes in turn; each
    // time the hand points into that time's hole, and the pour's sound loops for its wait.
    auto forEachHole = [](const char* node, std::vector<int> frames, const char* sound,
                          double wait) {
        FamilySpec f = itemFamily({node, node, node}, {"dummyHole1", "dummyHole2", "dummyHole3"},
                                  std::move(frames), {{}}, node, sound);
        f.hintFromTarget = {true, true, true};
        f.hintOffset = {30, 30};
        f.dropSoundLoops = true;
        f.dropWait = wait;
        return f;
    };
    L.families.insert(
        L.families.end(),
        {forEachHole("seed", {2480, 2650, 2820}, "sounds/tool/seed-pouring.mp3", 3.333),
         forEachHole("shower", {3040, 3260, 3480}, "sounds/tool/shower.mp3", 5)});

    // --- tapped tools: the digger once per hole, the net twice, the pipe
    L.presses = {{"digger", "", {}}, {"net", "", {}}, {"pipe", "", {}}};
    L.presses[Digger].times = 3;
    L.presses[Digger].runsOnLayer = true;
    L.presses[Net].times = 2;
    L.presses[Net].sound = kSelectionSound;
    L.presses[Pipe].sound = kSelectionSound;

    // --- the order in which a touch looks at them
    L.beganOrder = {family(BasketItems), tool(BrushDust),   tool(Wiper),        tool(BrushSpider),
                    tool(Towel),         tool(CutterFirst), tool(CutterSecond), press(Digger),
                    press(Net),          family(Seeds),     family(Watering),   tool(Sponge),
                    press(Pipe),         tool(Pot)};
    L.movedOrder = withoutPresses(L.beganOrder);
    L.endedOrder = familiesFirst(L.movedOrder);
}

// The story from stage 6 on, in the order it is played (stages 1 to 5 are every room's).
void GamePlaySceneCleaning4::addStory(LevelSpec& L) {
    // Stages 6 and 7: the hedge, cut twice.
    L.tools[CutterFirst].success = [](LevelScript& s) {
        s.work("cutterMove1", kCutterSound, 4).cheer().wait(1);
        s.loop("cutterAni2").offerTool(CutterSecond);
    };
    L.tools[CutterSecond].success = [](LevelScript& s) {
        s.work("cutterMove2", kCutterSound, 4.4).cheer().wait(1);
        s.play("diggerCome", 1).loop("diggerAni1").arm(Digger, 1);
    };
    // Stage 8: a hole for each tap.
    L.presses[Digger].press = [](LevelScript& s) {
        const int hole = s.time();
        s.work("diggerMove" + std::to_string(hole), "sounds/tool/digging-mud.mp3", 4);
        s.wait(1).cheer().wait(1);
        if (hole < 3) {
            s.loop("diggerAni" + std::to_string(hole + 1)).arm(Digger, hole + 1);
        } else {
            s.play("seedCome", 1).loop("seedAni1").offerItem(Seeds).storeStarts(Seeds);
        }
    };
    // Stage 9: sowing, then the sprouts and the watering can.
    L.families[Seeds].finale = [](LevelScript& s) {
        s.cheer().wait(0.7).play("chairDone", 1).play("showerCome", 1);
        s.loop("showerAni1").offerItem(Watering).storeStarts(Watering);
    };
    // Stage 10: watering, then the flowers and the aquarium.
    L.families[Watering].finale = [](LevelScript& s) {
        s.cheer().wait(0.7).play("bulBDOne", 1).play("aquraiumScreenCome", 1);
        s.loop("netAni1").arm(Net, 1);
    };
    // Stages 11 and 12: the net, twice.
    L.presses[Net].press = [](LevelScript& s) {
        const int time = s.time();
        s.work("netMove" + std::to_string(time), kNetSound, 3).wait(1.16666).cheer().wait(1);
        if (time == 1) {
            s.loop("netAni2").arm(Net, 2);
        } else {
            s.loop("spongeAni").offerTool(Sponge);
        }
        s.wait(1);
    };
    // Stage 13: the aquarium's glass.
    L.tools[Sponge].success = [](LevelScript& s) {
        s.play("spongeGo", 1).voice().wait(1).play("pipeCome", 1).handAt({700, 473}).arm(Pipe);
    };
    // Stage 14: water through the pipe.
    L.presses[Pipe].press = [](LevelScript& s) {
        s.work("fillWater", kNetSound, 4).wait(1).cheer().wait(1);
        s.loop("potAni").offerTool(Pot).wait(1);
    };
    // Stage 15: the fish go back in and swim again; then the decoration screen comes in.
    L.tools[Pot].success = [](LevelScript& s) {
        s.play("potMove").sound("sounds/tool/drag.mp3").wait(1);
        s.then([level = &of(s)] { level->startFish(false); })
            .wait(1)
            .stopSounds()
            .cheer()
            .wait(1.5);
        s.play("aquraiumScreenDone", 2).play("dressUpScreenCome");
    };

    // The end: the finished garden, a last burst with its sound, then the end-of-game dialog.
    L.ending = [](LevelScript& s) {
        s.frame(4780).wait(1.3).restartParticle("endParticle").sound("sounds/when-finalized.mp3");
        s.wait(2.3).endLevel();
    };
}
