#include "levels/GamePlaySceneCleaning.h"

#include "engine/layout/Timeline.h"
#include "levels/LevelBuilders.h"

using namespace engine;

namespace {
const char* const kRubSound = "sounds/level1/colour-rubing.mp3";
const char* const kPiecesSound = "sounds/level1/pieces-move.mp3";
}  // namespace

GamePlaySceneCleaning::GamePlaySceneCleaning() : LevelScene(buildSpec(this)) {}

void GamePlaySceneCleaning::lookUpLevelNodes() {
    popUp_ = node("popUp");
    popUpTimeline_ = loadTimeline("popUp.csb");
    if (popUp_) popUp_->runAction(popUpTimeline_);
    popUpTimeline_->gotoFrameAndPause(0);
    if (Node* mixer1 = node("mixer1")) mixer1->setVisible(false);
}

LevelSpec GamePlaySceneCleaning::buildSpec(GamePlaySceneCleaning* self) {
    LevelSpec L;
    L.number = 1;
    L.className = kClassName;
    L.sceneFile = "level1.csb";
    L.characterFile = "level1_girl.csb";
    L.stoppedParticles = {"dustParticle", "waterBubbles", "spiderParticle", "bubblesTable"};
    L.pressSound = "sounds/level1/press-button.mp3";
    L.decoration.itemPrefix = "level1/item_";
    L.decoration.decorationNodes = {"carpet", "deco2", "shadow1", " flowerDeco"};
    L.decoration.hidesWithCategory = 3;
    L.decoration.hiddenByCategory = "itemP4";

    // --- tools: node, target, held frame, hint, home (= guard), attention; then rub data
    L.tools = {
        rubTool("brushDust", "dustFloor", 730, {132, 118}, {229.58f, 245}, "brushDustBlink",
                "dustParticle", "sounds/level1/dust-clean.mp3", 0.8f),
        rubTool("wiper", "waterFloor", 880, {385, 98}, {192.86f, 284}, "wiperBlink", "waterBubbles",
                kRubSound),
        rubTool("brushSpider", "spider", 1030, {584, 465}, {224.16f, 111.16f}, "brushSpiderBlink",
                "spiderParticle", kRubSound),
        rubTool("towel", "dustTable", 1180, {559, 258}, {172.08f, 118.3f}, "towelAni",
                "bubblesTable", kRubSound),
        dropTool("cement", "bowl", 1730, {496, 194}, {723.52f, 179.77f}, "cementAni"),
        dropTool("jug", "bowl", 1950, {496, 194}, {737.17f, 185.86f}, "jugAni"),
        dropTool("mixer", "dummyCrack", 2370, {452, 306}, {633.85f, 169.35f}, "mixerAni"),
        dropTool("shower", "pot", 3560, {489, 311}, {728.88f, 153.36f}, "showerAni"),
    };
    L.tools[BrushDust].guard = {241, 313};  // the one tool the top band sends elsewhere
    L.tools[Mixer].pickThrough = "mixer1";
    L.tools[Mixer].burstOnDrop = true;

    // --- item families: items, target(s), held frames, hint(s), animation prefix, drop sound
    FamilySpec basket =
        itemFamily({"item1", "item2", "item3", "item4"}, {"basket"}, {230, 330, 430, 530},
                   {{233, 213}}, "item", "sounds/level1/put-in-basket.mp3");
    basket.showOnPick = true;
    // Each dust pile has its own bin; piles 2 and 4 point next to theirs.
    FamilySpec piles = itemFamily({"itemP1", "itemP2", "itemP3", "itemP4"},
                                  {"shadow1", "shadow2", "shadow3", "shadow4"},
                                  {1280, 1380, 1480, 1580}, {{567.05f, 451}, {}, {229, 465}, {}},
                                  "itemP", "sounds/level1/dust-put-in-bin.mp3");
    piles.hintFromTarget = {false, true, false, true};
    piles.hintOffset = {40, 30};
    FamilySpec chair = itemFamily({"itemChair1", "itemChair2", "itemChair3"}, {"chair"},
                                  {2760, 2860, 2960}, {{530, 281}}, "itemC", kPiecesSound);
    FamilySpec bulb = itemFamily({"itemB1", "itemB2", "itemB3"}, {"bulb"}, {3160, 3260, 3360},
                                 {{489, 311}}, "itemB", kPiecesSound);
    L.families = {basket, piles, chair, bulb};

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
    L.endedOrder = {family(BasketItems), family(DustPiles), family(ChairPieces), family(BulbPieces),
                    tool(BrushDust),     tool(Wiper),       tool(BrushSpider),   tool(Towel),
                    tool(Cement),        tool(Jug),         tool(Mixer),         tool(Shower)};

    // --- the story, in the order it is played
    L.intro = [self](LevelScript& s) { self->intro(s); };

    // Stage 1: things into the basket.
    L.families[BasketItems].finale = [](LevelScript& s) {
        s.done()
            .burst()
            .voice()
            .wait(1)
            .play("basketGo")
            .wait(1)
            .play("brushDustCome")
            .wait(1)
            .loop("brushDustBlink")
            .offerTool(BrushDust);
    };
    // Stage 2: dust off the floor.
    L.tools[BrushDust].success = [](LevelScript& s) {
        s.play("brushDustGo")
            .wait(1)
            .voice()
            .play("wiperCome")
            .wait(1)
            .loop("wiperBlink")
            .offerTool(Wiper);
    };
    // Stage 3: water off the floor.
    L.tools[Wiper].success = [](LevelScript& s) {
        s.play("wiperGo")
            .wait(1)
            .voice()
            .wait(1)
            .play("brushSpiderCome")
            .wait(1)
            .loop("brushSpiderBlink")
            .offerTool(BrushSpider);
    };
    // Stage 4: the spider.
    L.tools[BrushSpider].success = [](LevelScript& s) {
        s.play("brushSpiderGo")
            .wait(1)
            .voice()
            .wait(1)
            .play("towelCome")
            .wait(1)
            .loop("towelAni")
            .offerTool(Towel);
    };
    // Stage 5: the table.
    L.tools[Towel].success = [](LevelScript& s) {
        s.play("towelGo")
            .wait(1)
            .voice()
            .wait(1)
            .loop("itemPAni1")
            .offerItem(DustPiles)
            .storeStarts(DustPiles);
    };
    // Stage 6: dust piles into the bins.
    L.families[DustPiles].finale = [](LevelScript& s) {
        s.done()
            .burst()
            .voice()
            .wait(0.7)
            .play("stairZoomInCome")
            .wait(1)
            .loop("cementAni")
            .offerTool(Cement);
    };
    // Stage 7: cement into the bowl.
    L.tools[Cement].success = [](LevelScript& s) {
        s.play("cementMove")
            .soundLoop("sounds/tool/flour-pour.mp3")
            .wait(3.333)
            .stopSounds()
            .done()
            .burst()
            .voice()
            .wait(1)
            .play("jugCome")
            .wait(1)
            .loop("jugAni")
            .offerTool(Jug);
    };
    // Stage 8: water into the bowl.
    L.tools[Jug].success = [](LevelScript& s) {
        s.play("jugMove")
            .soundLoop("sounds/tool/pouring-liquid.mp3")
            .wait(3.333)
            .stopSounds()
            .done()
            .burst()
            .voice()
            .wait(1)
            .play("jugGo")
            .wait(1)
            .show("mixer1")
            .handAt({519, 302})
            .arm(MixerInBowl);
    };
    // Stage 9: mixing.
    L.presses[MixerInBowl].press = [](LevelScript& s) {
        s.play("mix")
            .soundLoop("sounds/tool/mix.mp3")
            .wait(4.3333)
            .stopSounds()
            .done()
            .burst()
            .voice()
            .wait(1)
            .play("bowlMove")
            .wait(1)
            .loop("mixerAni")
            .offerTool(Mixer);
    };
    // Stage 10: filling the crack.
    L.tools[Mixer].success = [](LevelScript& s) {
        s.play("mixerMove")
            .sound("sounds/tool/drag.mp3")
            .wait(1)
            .stopSounds()
            .done()
            .burst()
            .voice()
            .wait(1)
            .loop("mixerAni2")
            .wait(1)
            .arm(MixerOnCrack);
    };
    // Stage 11: smoothing.
    L.presses[MixerOnCrack].press = [](LevelScript& s) {
        s.play("mixerMove2")
            .soundLoop("sounds/tool/pencil-rub.mp3")
            .wait(3.8333)
            .stopSounds()
            .hide("mixer")
            .show("mixer1")
            .done()
            .burst()
            .voice()
            .wait(1)
            .play("stairsDone")
            .wait(1)
            .play("zoomInChairCome")
            .wait(1)
            .loop("itemCAni1")
            .offerItem(ChairPieces)
            .storeStarts(ChairPieces);
    };
    // Stage 12: the chair.
    L.families[ChairPieces].finale = [](LevelScript& s) {
        s.done()
            .burst()
            .voice()
            .wait(0.7)
            .play("chairDone")
            .wait(1)
            .play("bulbZoomInScreenCome")
            .wait(1)
            .loop("itemBAni1")
            .offerItem(BulbPieces)
            .storeStarts(BulbPieces);
    };
    // Stage 13: the bulb.
    L.families[BulbPieces].finale = [](LevelScript& s) {
        s.done()
            .burst()
            .voice()
            .wait(0.7)
            .play("bulBDOne")
            .wait(1)
            .play("vaseZooMiNCme")
            .wait(1)
            .loop("showerAni")
            .offerTool(Shower);
    };
    // Stage 14: the vase; then the decoration screen comes in.
    L.tools[Shower].success = [](LevelScript& s) {
        s.play("showerMove")
            .soundLoop("sounds/tool/shower.mp3")
            .wait(5)
            .stopSounds()
            .done()
            .burst()
            .voice()
            .wait(1)
            .play("vaseDone")
            .wait(2.5)
            .play("dressUpScreenCome");
    };
    // The end: the room as finished, then the level-complete dialog.
    L.lastStep = [](LevelScript& s) { s.frame(3910); };
    return L;
}

void GamePlaySceneCleaning::intro(LevelScript& s) {
    s.sound("sounds/level1/speaking/start.mp3")
        .play("girlCome")
        .wait(2)
        .playOn(popUpTimeline_.get(), "in")
        .sound("sounds/level1/speaking/popup-come.mp3")
        .wait(1)
        .sound("sounds/popUp/1.mp3")
        .playOn(characterTimeline(), "ani3")
        .wait(3)
        .playOn(popUpTimeline_.get(), "out")
        .wait(1)
        .play("girlGo")
        .wait(2)
        .play("basketCome")
        .then([this] { charAni(); })
        .wait(1)
        .loop("itemAni1")
        .offerItem(BasketItems)
        .storeStarts(BasketItems)
        .sound("sounds/level1/speaking/dustBin.mp3");
}
