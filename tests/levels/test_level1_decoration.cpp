// Level 1's decoration picker and its end: the tick, the dialog, replay and next.
#include <gtest/gtest.h>

#include <vector>

#include "engine/layout/Timeline.h"
#include "engine/scene/Sprite.h"
#include "levels/LevelFixture.h"
#include "progress/LevelUp.h"
#include "promotion/GamePlay.h"

using namespace engine;
using test::Level1Test;

namespace {

class Decoration : public Level1Test {
  protected:
    void SetUp() override {
        Level1Test::SetUp();
        level_->mainTimeline()->play("dressUpScreenCome", false);
        wait(6.0);
        ASSERT_EQ(level_->currentOffer().kind, CleaningLevel::Offer::Kind::Decoration);
    }
    // Opens category k, takes its first picture and drags it onto the category's place.
    void place(int k) {
        tap(centre(LevelProbe{*level_}.categoryButton(k)));
        ASSERT_TRUE(level_->picker()->isVisible());
        Node* choice = nullptr;
        for (const auto& c : level_->picker()->getChildren())
            if (c->isVisible() && c->getTag() >= 0 && dynamic_cast<Sprite*>(c.get()))
                choice = c.get();
        ASSERT_NE(choice, nullptr);
        const Vec2 from = centre(choice);
        down(from);
        const Vec2 to = centre(LevelProbe{*level_}.dropTarget(k));
        for (int i = 1; i <= 10 && !level_->decorationPlaced(k); ++i)
            move(from + (to - from) * (i / 10.f));
        up(to);
        wait(1.0);
    }
    LevelUp* dialog() {
        for (const auto& c : level_->getChildren())
            if (auto* d = dynamic_cast<LevelUp*>(c.get())) return d;
        return nullptr;
    }
    // Decorates every spot, taps the tick and waits `seconds`; then the dialog's `button` (null,
    // with a failure, when no dialog has come).
    Node* dialogButton(const char* button, double seconds) {
        for (int k = 0; k < 4; ++k) place(k);
        tap(centre(LevelProbe{*level_}.tickButton()));
        wait(seconds);
        LevelUp* d = dialog();
        EXPECT_NE(d, nullptr) << "no dialog " << seconds << " s after the tick";
        return d ? d->findDescendant(button) : nullptr;
    }
};

TEST_F(Decoration, TheTickShowsOnlyOnceEveryCategoryHasAPicture) {
    for (int k = 0; k < 3; ++k) {
        place(k);
        EXPECT_TRUE(level_->decorationPlaced(k));
        EXPECT_EQ(LevelProbe{*level_}.tickButton()->getScaleX(), 0.f);
    }
    place(3);
    EXPECT_TRUE(level_->decorationPlaced(3));
    EXPECT_TRUE(LevelProbe{*level_}.tickButton()->isVisible());
    EXPECT_GT(LevelProbe{*level_}.tickButton()->getScaleX(), 0.f);
    // The first carpet is the picture asked for; the last category also took dust pile 4 away.
    auto* carpet = dynamic_cast<Sprite*>(level_->node("carpet"));
    ASSERT_NE(carpet, nullptr);
    EXPECT_EQ(carpet->getImageName().rfind("level1/item_0/", 0), 0u);
    EXPECT_FALSE(level_->node("itemP4")->isVisible());
}

// The page the picker shows: the tags of its visible pictures.
std::vector<int> shownPage(Node* picker) {
    std::vector<int> tags;
    for (const auto& c : picker->getChildren())
        if (c->isVisible() && c->getTag() >= 0 && dynamic_cast<Sprite*>(c.get()))
            tags.push_back(c->getTag());
    return tags;
}

TEST_F(Decoration, TheArrowsTurnPagesOnlyWhileThePickerIsShown) {
    Node* up = level_->picker()->getChildByName("up");
    Node* down = level_->picker()->getChildByName("down");
    ASSERT_TRUE(up && down);
    ASSERT_FALSE(level_->picker()->isVisible());
    tap(centre(up));  // where the closed picker's arrows lie: nothing there to touch
    tap(centre(up));
    tap(centre(down));
    tap(centre(LevelProbe{*level_}.categoryButton(0)));
    EXPECT_EQ(shownPage(level_->picker()), (std::vector<int>{0, 1, 2}));
    tap(centre(up));
    EXPECT_EQ(shownPage(level_->picker()), (std::vector<int>{3, 4, 5}));
    tap(centre(down));
    EXPECT_EQ(shownPage(level_->picker()), (std::vector<int>{0, 1, 2}));
}

// The arrows go round: "down" on the first page shows the last, "up" on the last the first.
TEST_F(Decoration, TheArrowsGoRoundFromEitherEnd) {
    struct Turn {
        const char* arrow;
        std::vector<int> shown;  // the tags on the page it leads to
    };
    // Two pages of three: 0..2 and 3..5.
    const Turn turns[] = {{"down", {3, 4, 5}},
                          {"up", {0, 1, 2}},
                          {"up", {3, 4, 5}},
                          {"up", {0, 1, 2}},
                          {"down", {3, 4, 5}}};
    tap(centre(LevelProbe{*level_}.categoryButton(2)));
    ASSERT_EQ(shownPage(level_->picker()), (std::vector<int>{0, 1, 2}));
    for (const Turn& t : turns) {
        tap(centre(level_->picker()->getChildByName(t.arrow)));
        EXPECT_EQ(shownPage(level_->picker()), t.shown) << t.arrow;
    }
}

TEST_F(Decoration, APictureDroppedAwayFromItsPlaceFliesBackAndTheCategoryStaysOpen) {
    tap(centre(LevelProbe{*level_}.categoryButton(1)));
    Node* choice = nullptr;
    for (const auto& c : level_->picker()->getChildren())
        if (c->isVisible() && c->getTag() >= 0 && dynamic_cast<Sprite*>(c.get())) choice = c.get();
    ASSERT_NE(choice, nullptr);
    down(centre(choice));
    move({480, 80});
    up({480, 80});
    wait(0.5);
    EXPECT_FALSE(level_->decorationPlaced(1));
    EXPECT_FALSE(LevelProbe{*level_}.carriedSprite()->isVisible());
}

TEST_F(Decoration, TheTickEndsTheLevelAndTheDialogAnswersAfterItsCelebration) {
    for (int k = 0; k < 4; ++k) place(k);
    tap(centre(LevelProbe{*level_}.tickButton()));
    EXPECT_EQ(level_->mainTimeline()->getCurrentFrame(), 3910);
    auto& director = Director::instance();
    const double tapped = director.getTime();
    while (!dialog() && director.getTime() - tapped < 5.0) headless::stepFrames(1);
    LevelUp* d = dialog();
    ASSERT_NE(d, nullptr);
    EXPECT_NEAR(director.getTime() - tapped, 2.0, 0.1);
    const double shown = director.getTime();
    while (!d->touchEnabled() && director.getTime() - shown < 5.0) headless::stepFrames(1);
    // The buttons answer after the 1.48 s celebration: on the first frame at which it has passed.
    EXPECT_NEAR(director.getTime() - shown, 1.5, 1e-6);
}

int moreGamesLayersUnder(const Node* n) {
    int found = dynamic_cast<const GamePlay*>(n) ? 1 : 0;
    for (const auto& c : n->getChildren()) found += moreGamesLayersUnder(c.get());
    return found;
}

// The dialog's more-games button is also the scene's once the level is over, and the dialog
// never claims a touch: only one of them may open the page.
TEST_F(Decoration, OneTapOnTheDialogsMoreGamesOpensOneLayer) {
    Node* more = dialogButton("moreGames", 2.5);
    ASSERT_NE(more, nullptr);
    LevelUp* d = dialog();
    ASSERT_FALSE(d->touchEnabled());
    tap(centre(more));  // during the celebration: nothing
    EXPECT_EQ(moreGamesLayersUnder(scene_.get()), 0);
    wait(2.0);
    ASSERT_TRUE(d->touchEnabled());
    tap(centre(more));
    EXPECT_EQ(moreGamesLayersUnder(scene_.get()), 1);
}

TEST_F(Decoration, ReplayBuildsAFreshLevelOneAndNextGoesToLevelTwo) {
    Node* replay = dialogButton("replay", 4.0);
    ASSERT_NE(replay, nullptr);
    tap(centre(replay));
    wait(1.0);
    Scene* now = Director::instance().getRunningScene();
    ASSERT_NE(now, nullptr);
    EXPECT_NE(now, scene_.get());
    EXPECT_EQ(now->getName(), "GamePlaySceneCleaning");

    // A fresh dialog on the new level: next leads on.
    GamePlaySceneCleaning* fresh = nullptr;
    for (const auto& c : now->getChildren())
        if (auto* l = dynamic_cast<GamePlaySceneCleaning*>(c.get())) fresh = l;
    ASSERT_NE(fresh, nullptr);
    auto next = LevelUp::createLevelUp(nullptr, fresh, 1);
    fresh->addChild(next, 31);
    next->showLevel();
    wait(2.0);
    tap(centre(next->findDescendant("next")));
    wait(1.0);
    EXPECT_EQ(Director::instance().getRunningScene()->getName(), "GamePlaySceneCleaning2");
}

}  // namespace
