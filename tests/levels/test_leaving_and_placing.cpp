// Level 1's room as the player leaves it and decorates it quickly: leaving stops the whole
// room, a picture picked while the last one still flies is the one carried, the tick pulses
// once however often a spot is decorated again, and a picture taken as the dialog opens
// brings nothing back over it.
#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include "engine/scene/Sprite.h"
#include "engine/widgets/Menu.h"
#include "levels/GamePlaySceneCleaning4.h"
#include "levels/LevelFixture.h"
#include "progress/LevelUp.h"

using namespace engine;

namespace {

// The audio port as a player's ear: every effect, in order.
class EffectsHeard final : public AudioPlayer {
  public:
    std::vector<std::string> effects;

  protected:
    void startMusic(const std::string&, bool) override {}
    void applyMusicVolume(float) override {}
    void startEffect(unsigned, const std::string& file, bool, float, float, float) override {
        effects.push_back(file);
    }
    void stopEffects() override {}
};

int actionsIn(const Node& n) {
    int count = static_cast<int>(n.getNumberOfRunningActions());
    for (const auto& c : n.getChildren()) count += actionsIn(*c);
    return count;
}

template <class Level>
class QuickRoom : public test::LevelTest<Level> {
  protected:
    using test::LevelTest<Level>::level_;
    using test::LevelTest<Level>::tap;
    using test::LevelTest<Level>::down;
    using test::LevelTest<Level>::move;
    using test::LevelTest<Level>::up;
    using test::LevelTest<Level>::wait;
    using test::LevelTest<Level>::centre;

    void SetUp() override {
        test::LevelTest<Level>::SetUp();
        auto ear = std::make_unique<EffectsHeard>();
        ear_ = ear.get();
        platform().audio = std::move(ear);
        level_->mainTimeline()->play("dressUpScreenCome", false);
        wait(6.0);
        ASSERT_EQ(level_->currentOffer().kind, CleaningLevel::Offer::Kind::Decoration);
    }
    // Opens category k and takes its first shown picture up, the finger kept down.
    Vec2 pick(int k) {
        tap(centre(LevelProbe{*level_}.categoryButton(k)));
        EXPECT_TRUE(level_->picker()->isVisible());
        Node* choice = nullptr;
        for (const auto& c : level_->picker()->getChildren())
            if (c->isVisible() && c->getTag() >= 0 && dynamic_cast<Sprite*>(c.get()))
                choice = c.get();
        EXPECT_NE(choice, nullptr);
        const Vec2 at = choice ? centre(choice) : Vec2{};
        down(at);
        return at;
    }
    // Picks a picture of category k and drags it onto its spot; the picture is left flying there.
    void placeNow(int k) {
        const Vec2 from = pick(k);
        const Vec2 to = centre(LevelProbe{*level_}.dropTarget(k));
        // All the way, as a spot decorated before is placed again on the way too.
        for (int i = 1; i <= 10; ++i) move(from + (to - from) * (i / 10.f));
        ASSERT_TRUE(level_->decorationPlaced(k));
        up(to);
    }
    void placeAll() {
        for (int k = 0; k < level_->definition().decoration.categoryCount; ++k) {
            placeNow(k);
            wait(1.0);
        }
    }
    LevelUp* dialog() const {
        for (const auto& c : level_->getChildren())
            if (auto* d = dynamic_cast<LevelUp*>(c.get())) return d;
        return nullptr;
    }
    // The room's own buttons (home, next, camera) are the layer's children.
    Node* button(const char* name) const { return level_->getChildByName(name); }
    EffectsHeard* ear_ = nullptr;
};

using QuickRoom1 = QuickRoom<GamePlaySceneCleaning>;
using QuickRoom4 = QuickRoom<GamePlaySceneCleaning4>;

struct LeaveCase {
    const char* button;
    const char* leadsTo;
};

class LeavingTheRoom : public QuickRoom1, public ::testing::WithParamInterface<LeaveCase> {};

// The placed picture's landing sound and the voice after it are a sequence on the carried
// picture, not on the layer.
TEST_P(LeavingTheRoom, StopsEveryActionOfTheRoomAndNoSoundOfItPlaysAfter) {
    placeNow(0);
    std::shared_ptr<Node> room = level_->shared_from_this();
    ASSERT_GT(actionsIn(*LevelProbe{*level_}.carriedSprite()), 0);
    ear_->effects.clear();
    tap(centre(button(GetParam().button)));
    EXPECT_EQ(actionsIn(*room), 0);
    wait(2.0);
    EXPECT_EQ(Director::instance().getRunningScene()->getName(), GetParam().leadsTo);
    for (const std::string& e : ear_->effects) {
        EXPECT_NE(e, "sounds/tool/apply.mp3");
        EXPECT_EQ(e.rfind("sounds/expressions/", 0), std::string::npos) << e;
    }
}

INSTANTIATE_TEST_SUITE_P(Buttons, LeavingTheRoom,
                         ::testing::Values(LeaveCase{"home", "GamePlaySceneSelection"},
                                           LeaveCase{"next", "GamePlaySceneCleaning2"}),
                         [](const auto& info) { return std::string(info.param.button); });

TEST_F(QuickRoom1, APicturePickedWhileTheLastStillFliesIsTheOneCarried) {
    placeNow(0);
    ear_->effects.clear();
    const Vec2 finger = pick(1);  // a few frames into the 0.4 s flight
    // The earlier picture is in its place at once.
    auto* first = dynamic_cast<Sprite*>(level_->node("carpet"));
    ASSERT_NE(first, nullptr);
    EXPECT_TRUE(first->isVisible());
    EXPECT_EQ(first->getImageName().rfind("level1/item_0/", 0), 0u) << first->getImageName();
    Node* carried = LevelProbe{*level_}.carriedSprite();
    for (int i = 0; i < 20; ++i) {  // two thirds of a second of small moves
        const Vec2 p = finger + Vec2{static_cast<float>(i % 3), 0.f};
        move(p);
        ASSERT_TRUE(carried->isVisible()) << "frame " << i;
        EXPECT_LT(std::hypot(centre(carried).x - p.x, centre(carried).y - p.y), 40.f)
            << "frame " << i;
    }
    // The earlier placement still gets its voice, once; the new picture's spot is still open.
    wait(1.0);
    int voices = 0;
    for (const std::string& e : ear_->effects) voices += e.rfind("sounds/expressions/", 0) == 0;
    EXPECT_EQ(voices, 1);
    EXPECT_FALSE(level_->decorationPlaced(1));
}

TEST_F(QuickRoom1, TheTickPulsesOnceHoweverOftenASpotIsDecoratedAgain) {
    placeAll();
    Node* tick = LevelProbe{*level_}.tickButton();
    const auto pulsing = tick->getNumberOfRunningActions();
    EXPECT_GT(pulsing, 0u);
    for (int again = 0; again < 3; ++again) {
        placeNow(again % 4);
        wait(1.0);
        EXPECT_EQ(tick->getNumberOfRunningActions(), pulsing) << "after " << again + 1;
    }
}

// The last room's column has the camera.
TEST_F(QuickRoom4, APictureTakenAsTheDialogOpensBringsNothingBackOverIt) {
    placeAll();
    tap(centre(LevelProbe{*level_}.tickButton()));
    auto& director = Director::instance();
    const double tapped = director.getTime();
    // The dialog opens 3.6 s (1.3 + 2.3) after the tick's press, a frame before `tapped`: the
    // camera's press is the input of that frame, handled before its actions open the dialog.
    while (director.getTime() - tapped < 3.6 - 2.5 / 30.0) headless::stepFrames(1);
    ASSERT_EQ(dialog(), nullptr);
    down(centre(button("camera")));
    ASSERT_NE(dialog(), nullptr) << "the dialog did not open in the camera's frame";
    wait(1.0);  // the picture is reported
    Menu* sound = level_->music().soundMenu();
    ASSERT_NE(sound, nullptr);
    EXPECT_FALSE(sound->isVisible());
    for (const char* name : {"home", "next", "camera"}) {
        Node* n = button(name);
        ASSERT_NE(n, nullptr) << name;
        EXPECT_FALSE(n->isVisible() && n->getScaleX() > 0.f) << name;
    }
}

}  // namespace
