#include "levels/GamePlaySceneCleaning3.h"

#include "engine/layout/Timeline.h"
#include "levels/LevelBuilders.h"
#include "levels/RoomStart.h"

using namespace engine;

void GamePlaySceneCleaning3::lookUpLevelNodes() {
    curtainsTimeline_ = loadTimeline("level3_curtains.csb");
    if (Node* curtains = node("curtains")) curtains->runAction(curtainsTimeline_);
    curtainsTimeline_->gotoFrameAndPause(0);
    curtainsTimeline_->play("curtainsAni", true);
    secondGirlTimeline_ = loadTimeline(definition().characterFile);
    if (Node* girl = node("char")) girl->runAction(secondGirlTimeline_);
}

LevelSpec GamePlaySceneCleaning3::buildSpec() {
    RoomStart room;
    room.number = 3;
    room.className = kClassName;
    room.startSound = "sounds/level3/speaking/start.mp3";
    room.greeting = roomLine(3, "hello");
    room.basketHint = {516, 144};
    room.rubHints = {{{632, 214}, {522, 181}, {537, 452}, {440, 413}}};
    room.rubHomes = {{{505, 140}, {496, 138}, {516, 98}, {502, 109}}};
    room.afterTable = [](LevelScript& s) {
        s.loop("itemPAni1").offerItem(Things).storeStarts(Things);
    };
    LevelSpec L = beginRoom(room);
    L.stoppedParticles.push_back("showerParticle");
    L.decoration.categoryCount = 3;
    L.decoration.decorationNodes = {"deco1", "itemP3", "deco3"};

    addThings(L);
    L.sayTasks({{family(Things), "things"},
                {tool(Shower), "shower"},
                {press(Needle), "sew"},
                {family(MirrorPieces), "mirror"},
                {family(VasePieces), "vase"}});
    addStory(L);
    return L;
}

// What the player handles after the shared start, and the order in which a touch reaches it.
void GamePlaySceneCleaning3::addThings(LevelSpec& L) {
    // --- the shower rubs the glass: it must touch "dumyShower", the dirt on the glass fades
    ToolSpec shower = rubTool("shower", "dumyShower", 1730, {539, 290}, {337.56f, 174.33f},
                              "showerAni", "showerParticle", "sounds/tool/spray.mp3");
    shower.changes = {fades("showerScreen/dustMirror")};
    L.tools.push_back(shower);

    // --- families: each thing onto its own spot (3 and 4 point next to theirs), then the pieces
    FamilySpec things = itemFamily(
        {"itemP1", "itemP2", "itemP3", "itemP4"}, {"shadow1", "shadow2", "shadow3", "shadow4"},
        {1280, 1380, 1480, 1580}, {{516, 446}, {332, 466}, {}, {}}, "itemP", kPutAwaySound);
    things.hintFromTarget = {false, false, true, true};
    things.hintOffset = {40, 30};
    L.families.push_back(things);
    L.families.push_back(itemFamily({"itemMirror1", "itemMirror2", "itemMirror3"}, {"dumyMirror"},
                                    {2760, 2860, 2960}, {{530, 281}}, "itemC", kPiecesSound));
    L.families.push_back(itemFamily({"itemV1", "itemV2", "itemV3"}, {"vaseeee"}, {3160, 3260, 3360},
                                    {{489, 311}}, "itemB", kPiecesSound));

    // --- the needle is tapped, with the selection sound
    PressSpec needle{"needle", "", {}};
    needle.sound = kSelectionSound;
    L.presses = {needle};

    // --- the order in which a touch looks at them
    L.beganOrder = {family(BasketItems),  tool(BrushDust),   tool(Wiper),  tool(BrushSpider),
                    family(Things),       tool(Towel),       tool(Shower), press(Needle),
                    family(MirrorPieces), family(VasePieces)};
    L.movedOrder = withoutPresses(L.beganOrder);
    L.endedOrder = L.movedOrder;
}

// The story from the things on, in the order it is played (stages 1 to 5 are every room's).
void GamePlaySceneCleaning3::addStory(LevelSpec& L) {
    // Stage 6: the things back onto their spots; the shower room comes.
    L.families[Things].finale = [](LevelScript& s) {
        s.cheer().wait(0.7).play("showerCome", 1).loop("showerAni").offerTool(Shower);
    };
    // Stage 7: the shower glass; then the bed, where the needle waits.
    L.tools[Shower].success = [](LevelScript& s) {
        s.play("sowerGo", 1).voice().wait(1).play("showerDone", 1).play("bedZoomInCome", 1);
        s.loop("needleAni").arm(Needle);
    };
    // Stage 8: the torn cover sewn up; then the mirror.
    L.presses[Needle].press = [](LevelScript& s) {
        s.work("needleMove1", "sounds/tool/needle-sound.mp3", 4.36666).cheer().wait(1);
        s.play("needleDone", 2.5).play("zoomInMirrorCome", 1);
        s.loop("itemCAni1").offerItem(MirrorPieces).storeStarts(MirrorPieces);
    };
    // Stage 9: the mirror's pieces; then the vase.
    L.families[MirrorPieces].finale = [](LevelScript& s) {
        s.cheer().wait(0.7).play("mirrorDone", 1).play("vaseZoomInCome", 1);
        s.loop("itemBAni1").offerItem(VasePieces).storeStarts(VasePieces);
    };
    // Stage 10: the vase's pieces; then the dress-up screen comes in.
    L.families[VasePieces].finale = [](LevelScript& s) {
        s.cheer().wait(0.7).play("vaseDone", 2).play("dressUpScreenCome");
    };
    // The end: the finished room, then the level-complete dialog.
    L.ending = [](LevelScript& s) { s.frame(3910).wait(2).endLevel(); };
}
