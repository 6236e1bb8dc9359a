// Level 1's drag, rub, drop and return rules, on the real level and pack.
#include <gtest/gtest.h>

#include "engine/scene/Sprite.h"
#include "levels/LevelFixture.h"

using namespace engine;
using test::Level1Test;

namespace {

class Rubbing : public Level1Test {};

TEST_F(Rubbing, TheFloorDustHidesAtThe200thCountedMoveAndTheRubEndsOnThe251st) {
    holdOverTarget(L::BrushDust);  // that first move over the dirt counts: 1
    Node* dust = level_->node("dustFloor");
    Node* brush = level_->toolNode(L::BrushDust);
    const Vec2 over = brush->getPosition();
    scrub(over, 198);  // 199 counted
    EXPECT_TRUE(dust->isVisible());
    scrub(over, 1);  // 200
    EXPECT_FALSE(dust->isVisible());
    scrub(over, 50);  // 250: the bar is full but not yet done
    EXPECT_GE(level_->progressFill()->getScaleX(), 1.0f);
    EXPECT_TRUE(LevelProbe{*level_}.isToolHeld(L::BrushDust));
    EXPECT_EQ(dust->getOpacity(), 5);
    scrub(over, 1);  // 251: complete
    EXPECT_FALSE(LevelProbe{*level_}.isToolHeld(L::BrushDust));
    EXPECT_FALSE(level_->isToolPickable(L::BrushDust));
    EXPECT_EQ(level_->progressFill()->getScaleX(), 0.f);
    EXPECT_EQ(dust->getOpacity(), 0);
}

TEST_F(Rubbing, AReleasedRubKeepsItsProgressAndHoldingStillCountsNothing) {
    holdOverTarget(L::Wiper);
    const Vec2 over = level_->toolNode(L::Wiper)->getPosition();
    scrub(over, 99);  // 100 counted
    const float progress = level_->progressFill()->getScaleX();
    wait(1.0);  // held still: no moves, no progress
    EXPECT_EQ(level_->progressFill()->getScaleX(), progress);
    up(over);
    wait(0.5);
    down(centre(level_->toolNode(L::Wiper)));
    move(centre(level_->node("waterFloor")));
    EXPECT_NEAR(level_->progressFill()->getScaleX(), progress + 0.004f, 1e-5);
    EXPECT_EQ(level_->node("waterFloor")->getOpacity(), 255 - 101);
}

class Returns : public Level1Test {};

TEST_F(Returns, AReleaseSendsTheDustBrushHomeAndTheTopBandToItsGuardPosition) {
    level_->setToolPickable(L::BrushDust, true);
    Node* brush = level_->toolNode(L::BrushDust);
    down(centre(brush));
    move({400, 200});
    up({400, 200});
    wait(0.5);
    EXPECT_NEAR(brush->getPosition().x, 229.58f, 0.01f);
    EXPECT_NEAR(brush->getPosition().y, 245.f, 0.01f);

    down(centre(brush));
    move({400, 600});  // follows the finger this once
    EXPECT_EQ(brush->getPosition().y, 600.f);
    move({400, 610});  // then the guard takes it
    EXPECT_FALSE(LevelProbe{*level_}.isToolHeld(L::BrushDust));
    wait(0.5);
    EXPECT_NEAR(brush->getPosition().x, 241.f, 0.01f);
    EXPECT_NEAR(brush->getPosition().y, 313.f, 0.01f);
    up({400, 610});
    EXPECT_TRUE(level_->isToolPickable(L::BrushDust));
}

TEST_F(Returns, OnlyTheCurrentItemCanBePickedAndAPileOffTargetGoesBackToItsOwnStart) {
    level_->storeStartPositions(L::DustPiles);
    level_->setItemPickable(L::DustPiles, 1, true);  // pile 2 is on offer
    Node* first = level_->itemNode(L::DustPiles, 0);
    Node* second = level_->itemNode(L::DustPiles, 1);
    down(centre(first));
    move({480, 300});
    EXPECT_EQ(first->getPosition(), LevelProbe{*level_}.itemStart(L::DustPiles, 0));  // not picked
    up({480, 300});

    down(centre(second));
    move({480, 300});
    EXPECT_EQ(second->getPosition(), Vec2(480, 300));
    up({480, 300});
    wait(0.5);
    EXPECT_EQ(second->getPosition(), LevelProbe{*level_}.itemStart(L::DustPiles, 1));
    EXPECT_TRUE(level_->isItemPickable(L::DustPiles, 1));
}

// A family marked to show on pick brings its hidden item into view when it is taken; the
// others leave visibility to the timeline. The dust piles have no visibility in the timeline,
// so the mark alone decides.
TEST_F(Returns, PickingShowsAHiddenItemOnlyInFamiliesMarkedSo) {
    struct Pick {
        const char* name;
        int family;
        bool marked;
    };
    const Pick picks[] = {{"dust pile marked", L::DustPiles, true},
                          {"dust pile unmarked", L::DustPiles, false}};
    // The basket's items are marked in every room's shared start.
    EXPECT_TRUE(level_->definition().families[L::BasketItems].showOnPick);
    const LevelSpec levelOne = level_->definition();  // level 1 leaves the stage below
    for (const Pick& p : picks) {
        LevelSpec tables = levelOne;
        tables.families[p.family].showOnPick = p.marked;
        CleaningLevel* level = startVariant(tables);
        ASSERT_NE(level, nullptr) << p.name;
        level->storeStartPositions(p.family);
        level->setItemPickable(p.family, 0, true);
        Node* item = level->itemNode(p.family, 0);
        item->setVisible(false);
        down(centre(item));
        EXPECT_EQ(item->isVisible(), p.marked) << p.name;
        move({480, 300});
        EXPECT_EQ(item->getPosition(), Vec2(480, 300)) << p.name << " was not taken";
        up({480, 300});
    }
}

TEST_F(Returns, AMixerReleasedOffTheCrackGoesBackIntoTheBowl) {
    level_->setToolPickable(L::Mixer, true);
    Node* mixer1 = level_->node("mixer1");
    Node* mixer = level_->node("mixer");
    mixer1->setVisible(true);
    down(centre(mixer1));
    EXPECT_TRUE(mixer->isVisible());
    EXPECT_FALSE(mixer1->isVisible());
    move({480, 100});
    up({480, 100});
    wait(0.5);
    EXPECT_NEAR(mixer->getPosition().x, 633.85f, 0.01f);
    EXPECT_NEAR(mixer->getPosition().y, 169.35f, 0.01f);
    EXPECT_FALSE(mixer->isVisible());
    EXPECT_TRUE(mixer1->isVisible());
}

class Presses : public Level1Test {};

TEST_F(Presses, APressButtonActsOnlyWhenArmedAndOnlyOnce) {
    Node* mixer1 = level_->node("mixer1");
    mixer1->setVisible(true);
    const Vec2 at = centre(mixer1);
    tap(at);
    EXPECT_FALSE(level_->isArmed(L::MixerInBowl));
    EXPECT_EQ(level_->currentOffer().kind, CleaningLevel::Offer::Kind::None);
    level_->arm(L::MixerInBowl);
    tap(at);
    EXPECT_FALSE(level_->isArmed(L::MixerInBowl));  // disarmed at once
    // Its stage runs: 4.33 s of mixing, then the mixer is offered.
    wait(7.0);
    EXPECT_TRUE(level_->isToolPickable(L::Mixer));
}

class PromotionLock : public Level1Test {
  protected:
    // The column's more-games sprite only shows at the end of a level; show it now.
    Sprite* moreGamesButton() {
        for (const auto& c : level_->getChildren())
            if (auto* s = dynamic_cast<Sprite*>(c.get()); s && s->getImageName() == "moreGames.png")
                return s;
        return nullptr;
    }
};

TEST_F(PromotionLock, TouchesAreIgnoredUntilTheMoreGamesLayerHasClosed) {
    Sprite* more = moreGamesButton();
    ASSERT_NE(more, nullptr);
    more->setScale(1.f);
    more->setVisible(true);
    level_->storeStartPositions(L::BasketItems);
    level_->setItemPickable(L::BasketItems, 0, true);
    Node* item = level_->itemNode(L::BasketItems, 0);

    tap(centre(more));
    EXPECT_TRUE(level_->promotionLock());
    EXPECT_EQ(platform().store->getBool("MoreAppClick", true), false);
    down(centre(item));
    move({480, 300});
    EXPECT_EQ(item->getPosition(), LevelProbe{*level_}.itemStart(L::BasketItems, 0));  // ignored
    up({480, 300});

    wait(5.0);
    EXPECT_TRUE(level_->promotionLock());             // the layer is still open
    platform().store->setBool("MoreAppClick", true);  // its close button
    wait(2.1);
    EXPECT_FALSE(level_->promotionLock());
    down(centre(item));
    move({480, 300});
    EXPECT_EQ(item->getPosition(), Vec2(480, 300));
}

}  // namespace
