#include "levels/GamePlaySceneCleaning2.h"

#include <string>

#include "levels/LevelBuilders.h"
#include "levels/RoomStart.h"

using namespace engine;

namespace {
const Vec2 kSoapBottleHome{343.99f, 440.47f};
const Vec2 kPlateSpongeHome{355.5f, 149.9f};
constexpr float kAtRest = 0.1f;  // the soap bottle and the hand pointer's turn at the sink

std::string numbered(const char* name, int n) {
    return name + std::to_string(n);
}
}  // namespace

void GamePlaySceneCleaning2::lookUpLevelNodes() {
    if (Node* wall = node("wall")) wall->setOpacity(0);  // painted in over the crack
}

LevelSpec GamePlaySceneCleaning2::buildSpec() {
    RoomStart room;
    room.number = 2;
    room.className = kClassName;
    room.startSound = "sounds/level2/speaking/start.mp3";
    room.basketHint = {695, 163};
    room.rubHints = {{{614, 120}, {485, 197}, {834, 442}, {738, 337}}};
    room.rubHomes = {{{785, 200}, {621, 199}, {581, 111}, {545, 118}}};
    room.towelExit = [](LevelScript& s) { s.moveTo({525, -210}, 0.8); };  // below the screen
    room.afterTable = [](LevelScript& s) {
        s.play("basketCome2", 1).loop("itemPAni1").offerItem(Bottles).storeStarts(Bottles);
    };
    LevelSpec L = beginRoom(room);
    L.stoppedParticles.insert(L.stoppedParticles.end(),
                              {"paintParticle", "bubblesFridge", "bubblesSponge", "cleaner/drop"});
    L.decoration.categoryCount = 3;
    L.decoration.decorationNodes = {"rack", "fridgeSmall", "cabnetsDown1"};

    addThings(L);
    L.sayTasks({{family(Bottles), "bottles"},
                {tool(FridgeSponge), "fridge"},
                {tool(PaintBrush), "crack"},
                {press(Saw), "saw"},
                {family(Nuts), "nuts"},
                {family(Hammer), "hammer"},
                {tool(SoapBottle), "soap"},
                {tool(PlateSponge), "scrub"},
                {press(Tap), "rinse"},
                {tool(Glue), "glue"}});
    addStory(L);
    return L;
}

// What the player handles after the shared start, and the order in which a touch reaches it.
void GamePlaySceneCleaning2::addThings(LevelSpec& L) {
    // --- tools: node, what it rubs over, held frame, hint, home (= guard), attention; rub data
    ToolSpec fridgeSponge = rubTool("sponge_0", "dummyFridge", 1780, {655, 299}, {436.92f, 126},
                                    "spongeBlnk", "bubblesFridge", kRubSound);
    fridgeSponge.changes = {fades("fridgeZoomin/dustFridge")};
    ToolSpec paintBrush = rubTool("brushPaint", "dummyCrack", 1980, {380, 466}, {610.24f, 131},
                                  "brushPaintAni", "paintParticle", kRubSound);
    paintBrush.changes = {comesIn("wall")};
    // At the sink the bottle and the sponge are taken firmly: a pick ends the touch's tests,
    // and a return shows their attention loop as soon as they are home.
    ToolSpec soapBottle = rubTool("cleaner", "plate", 4410, {677, 273}, kSoapBottleHome,
                                  "cleanerAni", "cleaner/drop", "sounds/level1/drop.mp3");
    soapBottle.changes = {comesIn("plate/soap")};
    soapBottle.rubTurn = 180.f;  // poured upside down
    soapBottle.restTurn = kAtRest;
    ToolSpec plateSponge = rubTool("sponge2", "plate", 4460, {677, 273}, kPlateSpongeHome,
                                   "spongeAni", "bubblesSponge", kRubSound);
    plateSponge.changes = {{"plate/soap", -1, 0}, comesIn("plate/foam"), fades("plate/dirt")};
    for (ToolSpec* t : {&soapBottle, &plateSponge}) {
        t->hintTurn = kAtRest;
        t->claimsTouch = true;
        t->returnWait = 0.0;
    }
    L.tools.insert(L.tools.end(),
                   {fridgeSponge, paintBrush, soapBottle, plateSponge,
                    dropTool("glue", "dummyTab", 4830, {671, 444}, {365.15f, 214}, "glueAni")});

    // --- item families: items, target(s), held frames, hint(s), animation prefix, drop sound
    FamilySpec bottles = itemFamily({"itemP1", "itemP2", "itemP3", "itemP4"}, {"basket"},
                                    {1280, 1380, 1480, 1580}, {{695, 163}}, "itemP", kPutAwaySound);
    const std::vector<std::string> nutHoles{"dummyNut1", "dummyNut2", "dummyNut3", "dummyNut4"};
    FamilySpec nuts = itemFamily({"nut1", "nut2", "nut3", "nut4"}, nutHoles,
                                 {3210, 3310, 3410, 3510}, {}, "nut", kPiecesSound);
    // One hammer for the four nuts: its start is stored once, with the first.
    FamilySpec hammer =
        itemFamily({"hammer", "hammer", "hammer", "hammer"}, nutHoles, {3660, 3810, 3960, 4110}, {},
                   "hammer", "sounds/level1/hammer.mp3");
    hammer.attentionPrefix = "hammerAni";
    hammer.movePrefix = "hammeMove";
    hammer.dropWait = 2.5;
    for (FamilySpec* f : {&nuts, &hammer}) {  // the hand points next to each item's own hole
        f->hintFromTarget.assign(4, true);
        f->hintOffset = {30, 30};
    }
    L.families.insert(L.families.end(), {bottles, nuts, hammer});

    // --- press buttons, four times each; their scripts run on the plate's foam
    PressSpec saw{"saw", "", {}};
    PressSpec tap{"dummyTab", "", {}};
    for (PressSpec* p : {&saw, &tap}) {
        p->times = 4;
        p->runsOn = "plate/foam";
    }
    L.presses = {saw, tap};

    // --- the order in which a touch looks at them
    L.beganOrder = {family(BasketItems), tool(BrushDust), tool(Wiper),        tool(BrushSpider),
                    tool(Towel),         family(Bottles), tool(FridgeSponge), tool(PaintBrush),
                    press(Saw),          family(Nuts),    family(Hammer),     tool(SoapBottle),
                    tool(PlateSponge),   press(Tap),      tool(Glue)};
    L.movedOrder = withoutPresses(L.beganOrder);
    L.endedOrder = familiesFirst(L.movedOrder);
}

// The story from stage 6 on, in the order it is played (stages 1 to 5 are every room's).
void GamePlaySceneCleaning2::addStory(LevelSpec& L) {
    // Stage 6: bottles into the basket.
    L.families[Bottles].finale = [](LevelScript& s) {
        s.cheer().wait(0.7).play("basketGo2", 1).play("spongeCome", 1);
        s.loop("spongeBlnk").offerTool(FridgeSponge);
    };
    // Stage 7: the fridge. From now on the bar shows up by the wall.
    L.tools[FridgeSponge].success = [](LevelScript& s) {
        s.play("spongeGo", 1).voice().wait(1).play("fridgeDone", 1).play("brushPaintCome", 1);
        s.loop("brushPaintAni").offerTool(PaintBrush).place("bar", {652, 495});
    };
    // Stage 8: the crack in the wall.
    L.tools[PaintBrush].success = [](LevelScript& s) {
        s.play("brsuhPaintGo", 1).voice().wait(1).play("cabnetScreenCome1", 1);
        s.loop("sawAni1").arm(Saw, 1);
    };
    // Stage 9: the saw, four cuts. The foam's fade is the cut's time; it leaves the foam clear
    // for the sink.
    L.presses[Saw].press = [](LevelScript& s) {
        const int n = s.time();
        s.play(numbered("sawMove", n)).soundLoop("sounds/level1/saw.mp3").fadeOut(3.333);
        s.stopSounds().cheer().wait(1).onLayer([n](LevelScript& layer) {
            layer.play(numbered("sawDone", n), 1).play(numbered("cabnetScreenCome", n + 1), 1);
            if (n < 4) {
                layer.loop(numbered("sawAni", n + 1)).arm(Saw, n + 1);
            } else {
                layer.loop("nutAni1").offerItem(Nuts).storeStarts(Nuts);
            }
        });
    };
    // Stage 10: the nuts.
    L.families[Nuts].finale = [](LevelScript& s) {
        s.cheer().wait(1).play("hammerCome", 1);
        s.loop("hammerAni1").offerItem(Hammer).storeStarts(Hammer);
    };
    // Stage 11: the hammer; then the sink and the first plate.
    L.families[Hammer].finale = [](LevelScript& s) {
        s.cheer().wait(0.7).play("cabnetDone", 1).play("sinkZoomInCome", 1).play("plateCome", 1);
        s.loop("clenaerAni").offerTool(SoapBottle, 1);
    };
    // Stage 12, for each plate n: soap, scrub, rinse.
    L.tools[SoapBottle].success = [](LevelScript& s) {
        s.moveTo(kSoapBottleHome, 0.2).wait(0.2).voice().wait(1);
        s.loop("spongeAni").offerTool(PlateSponge, s.time());
    };
    L.tools[PlateSponge].success = [](LevelScript& s) {
        s.moveTo(kPlateSpongeHome, 0.2).wait(0.2).voice().wait(1);
        s.handAt({756, 479}, 57.07f).arm(Tap, s.time());  // pointing at the tap
    };
    L.presses[Tap].press = [](LevelScript& s) {
        const int n = s.time();
        s.play("nullOn").soundLoop("sounds/level1/tab.mp3").fadeOut(5).stopSounds().cheer();
        s.wait(1).play("platGo", 1).onLayer([n](LevelScript& layer) {
            if (n == 4) {
                layer.play("platesDone", 1).play("glueCome", 1).loop("glueAni").offerTool(Glue);
                return;
            }
            layer.play("plateCome").opacity("plate/dirt", 255);
            layer.picture("plate", numbered("plates/", n + 1) + ".png");
            layer.picture("plate/dirt", numbered("dirt/", n + 1) + ".png");
            layer.wait(1).loop("clenaerAni").offerTool(SoapBottle, n + 1);
        });
    };
    // Stage 13: the glue; then the decoration screen comes in.
    L.tools[Glue].success = [](LevelScript& s) {
        s.work("glueMove", "sounds/tool/drop.mp3", 3.333).cheer().wait(1);
        s.play("glueDone", 2.5).play("dressUpScreenCome");
    };
    // The end: the finished kitchen, then the level-complete dialog.
    L.ending = [](LevelScript& s) { s.frame(5130).wait(2).endLevel(); };
}
