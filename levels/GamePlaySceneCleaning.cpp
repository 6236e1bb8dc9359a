#include "levels/GamePlaySceneCleaning.h"

#include "engine/layout/Timeline.h"
#include "levels/LevelBuilders.h"
#include "levels/RoomStart.h"

using namespace engine;

void GamePlaySceneCleaning::lookUpLevelNodes() {
    popUp_ = node("popUp");
    popUpTimeline_ = loadTimeline("popUp.csb");
    if (popUp_) popUp_->runAction(popUpTimeline_);
    popUpTimeline_->gotoFrameAndPause(0);
    if (Node* mixer1 = node("mixer1")) mixer1->setVisible(false);
}

LevelSpec GamePlaySceneCleaning::buildSpec() {
    RoomStart room;
    room.number = 1;
    room.className = kClassName;
    room.startSound = "sounds/level1/speaking/start.mp3";
    room.afterEntrance = [](LevelScript& s) { of(s).speechBubble(s); };
    room.basketHint = {233, 213};
    room.rubHints = {{{132, 118}, {385, 98}, {584, 465}, {559, 258}}};
    room.rubHomes = {{{229.58f, 245}, {192.86f, 284}, {224.16f, 111.16f}, {172.08f, 118.3f}}};
    room.afterTable = [](LevelScript& s) {
        s.loop("itemPAni1").offerItem(DustPiles).storeStarts(DustPiles);
    };
    LevelSpec L = beginRoom(room);
    L.decoration.decorationNodes = {"carpet", "deco2", "shadow1", " flowerDeco"};
    L.decoration.hidesWithCategory = 3;
    L.decoration.hiddenByCategory = "itemP4";

    addThings(L);
    L.sayTasks({{family(DustPiles), "piles"},
                {tool(Cement), "cement"},
                {tool(Jug), "jug"},
                {press(MixerInBowl), "mix"},
                {tool(Mixer), "fill"},
                {press(MixerOnCrack), "smooth"},
                {family(ChairPieces), "chair"},
                {family(BulbPieces), "lamp"},
                {tool(Shower), "plant"}});
    addStory(L);
    return L;
}

// What the player handles after the shared start, and the order in which a touch reaches it.
void GamePlaySceneCleaning::addThings(LevelSpec& L) {
    // --- tools: node, target, held frame, hint, home (= guard), attention
    L.tools[BrushDust].guard = {241, 313};  // the one tool the top band sends elsewhere
    L.tools.insert(
        L.tools.end(),
        {
            dropTool("cement", "bowl", 1730, {496, 194}, {723.52f, 179.77f}, "cementAni"),
            dropTool("jug", "bowl", 1950, {496, 194}, {737.17f, 185.86f}, "jugAni"),
            dropTool("mixer", "dummyCrack", 2370, {452, 306}, {633.85f, 169.35f}, "mixerAni"),
            dropTool("shower", "pot", 3560, {489, 311}, {728.88f, 153.36f}, "showerAni"),
        });
    L.tools[Mixer].pickThrough = "mixer1";
    L.tools[Mixer].burstOnDrop = true;

    // --- item families: items, target(s), held frames, hint(s), animation prefix, drop sound
    // Each dust pile has its own bin; piles 2 and 4 point next to theirs.
    FamilySpec piles = itemFamily(
        {"itemP1", "itemP2", "itemP3", "itemP4"}, {"shadow1", "shadow2", "shadow3", "shadow4"},
        {1280, 1380, 1480, 1580}, {{567.05f, 451}, {}, {229, 465}, {}}, "itemP", kPutAwaySound);
    piles.hintFromTarget = {false, true, false, true};
    piles.hintOffset = {40, 30};
    FamilySpec chair = itemFamily({"itemChair1", "itemChair2", "itemChair3"}, {"chair"},
                                  {2760, 2860, 2960}, {{530, 281}}, "itemC", kPiecesSound);
    FamilySpec bulb = itemFamily({"itemB1", "itemB2", "itemB3"}, {"bulb"}, {3160, 3260, 3360},
                                 {{489, 311}}, "itemB", kPiecesSound);
    L.families.insert(L.families.end(), {piles, chair, bulb});

    // --- press buttons
    L.presses = {{"mixer1", "bowl", {}}, {"mixer", "", {}}};

    // --- the order in which a touch looks at them
    L.beganOrder = {family(BasketItems), tool(BrushDust), tool(Wiper),         tool(BrushSpider),
                    family(DustPiles),   tool(Towel),     tool(Cement),        tool(Jug),
                    press(MixerInBowl),  tool(Mixer),     press(MixerOnCrack), family(ChairPieces),
                    family(BulbPieces),  tool(Shower)};
    L.movedOrder = {family(BasketItems), tool(BrushDust),     tool(Wiper),        tool(BrushSpider),
                    tool(Towel),         family(DustPiles),   tool(Cement),       tool(Jug),
                    tool(Mixer),         family(ChairPieces), family(BulbPieces), tool(Shower)};
    L.endedOrder = familiesFirst(L.movedOrder);
}

// The story from stage 6 on, in the order it is played (stages 1 to 5 are every room's).
void GamePlaySceneCleaning::addStory(LevelSpec& L) {
    // Stage 6: dust piles into the bins.
    L.families[DustPiles].finale = [](LevelScript& s) {
        s.cheer().wait(0.7).play("stairZoomInCome", 1).loop("cementAni").offerTool(Cement);
    };
    // Stage 7: cement into the bowl.
    L.tools[Cement].success = [](LevelScript& s) {
        s.work("cementMove", "sounds/tool/flour-pour.mp3", 3.333).cheer().wait(1);
        s.play("jugCome", 1).loop("jugAni").offerTool(Jug);
    };
    // Stage 8: water into the bowl.
    L.tools[Jug].success = [](LevelScript& s) {
        s.work("jugMove", "sounds/tool/pouring-liquid.mp3", 3.333).cheer().wait(1);
        s.play("jugGo", 1).show("mixer1").handAt({519, 302}).arm(MixerInBowl);
    };
    // Stage 9: mixing.
    L.presses[MixerInBowl].press = [](LevelScript& s) {
        s.work("mix", "sounds/tool/mix.mp3", 4.3333).cheer().wait(1);
        s.play("bowlMove", 1).loop("mixerAni").offerTool(Mixer);
    };
    // Stage 10: filling the crack (its sound plays once, the wait is the drag's).
    L.tools[Mixer].success = [](LevelScript& s) {
        s.play("mixerMove").sound("sounds/tool/drag.mp3").wait(1).stopSounds().cheer().wait(1);
        s.loop("mixerAni2").wait(1).arm(MixerOnCrack);
    };
    // Stage 11: smoothing; the mixer goes back into the bowl.
    L.presses[MixerOnCrack].press = [](LevelScript& s) {
        s.work("mixerMove2", "sounds/tool/pencil-rub.mp3", 3.8333).hide("mixer").show("mixer1");
        s.cheer().wait(1).play("stairsDone", 1).play("zoomInChairCome", 1);
        s.loop("itemCAni1").offerItem(ChairPieces).storeStarts(ChairPieces);
    };
    // Stage 12: the chair.
    L.families[ChairPieces].finale = [](LevelScript& s) {
        s.cheer().wait(0.7).play("chairDone", 1).play("bulbZoomInScreenCome", 1);
        s.loop("itemBAni1").offerItem(BulbPieces).storeStarts(BulbPieces);
    };
    // Stage 13: the bulb.
    L.families[BulbPieces].finale = [](LevelScript& s) {
        s.cheer().wait(0.7).play("bulBDOne", 1).play("vaseZooMiNCme", 1);
        s.loop("showerAni").offerTool(Shower);
    };
    // Stage 14: the vase; then the decoration screen comes in.
    L.tools[Shower].success = [](LevelScript& s) {
        s.work("showerMove", "sounds/tool/shower.mp3", 5).cheer().wait(1);
        s.play("vaseDone", 2.5).play("dressUpScreenCome");
    };
    // The end: the room as finished, then the level-complete dialog.
    L.ending = [](LevelScript& s) { s.frame(3910).wait(2).endLevel(); };
}

// The speech bubble opens over the girl, she says why she came, and walks to her corner.
void GamePlaySceneCleaning::speechBubble(LevelScript& s) {
    s.playOn(popUpTimeline_.get(), "in")
        .sound("sounds/level1/speaking/popup-come.mp3")
        .wait(1)
        .sound("sounds/popUp/1.mp3")
        .playOn(characterTimeline(), "ani3")
        .wait(3)
        .playOn(popUpTimeline_.get(), "out")
        .wait(1)
        .play("girlGo")
        .wait(2);
}
