// The main menu's rate-us panel: yes opens the game's store page, no only closes the panel.
#include "ui/MainMenu.h"

#include <gtest/gtest.h>

#include <sstream>
#include <string>

#include "engine/core/Trace.h"
#include "support/GameFixture.h"

using namespace engine;

namespace {

class MainMenuTest : public test::GameTest {
  protected:
    void SetUp() override {
        GameTest::SetUp();
        trace::openStream(&trace_);
        scene_ = MainMenu::createScene();
        ASSERT_TRUE(scene_);
        Director::instance().runWithScene(scene_);
        for (const auto& c : scene_->getChildren())
            if (auto* m = dynamic_cast<MainMenu*>(c.get())) menu_ = m;
        ASSERT_NE(menu_, nullptr);
        wait(3.5);  // the entry sequence has brought every button in
    }
    void TearDown() override {
        trace::close();
        GameTest::TearDown();
    }
    // The rate panel is the menu's child holding both of its answers.
    Node* ratePanel() const {
        for (const auto& c : menu_->getChildren())
            if (c->getChildByName("yes") && c->getChildByName("no")) return c.get();
        return nullptr;
    }
    int count(const std::string& text) const {
        int n = 0;
        const std::string all = trace_.str();
        for (auto at = all.find(text); at != std::string::npos; at = all.find(text, at + 1)) ++n;
        return n;
    }

    std::ostringstream trace_;
    std::shared_ptr<Scene> scene_;
    MainMenu* menu_ = nullptr;
};

struct RateAnswer {
    const char* button;
    int storePagesOpened;
};

void PrintTo(const RateAnswer& a, std::ostream* os) {
    *os << a.button;
}

class RatePanel : public MainMenuTest, public ::testing::WithParamInterface<RateAnswer> {};

TEST_P(RatePanel, YesOpensTheStorePageOnceAndEitherAnswerClosesThePanel) {
    Node* rateUs = menu_->findDescendant("rateUs");
    Node* panel = ratePanel();
    ASSERT_TRUE(rateUs && panel);
    tap(centre(rateUs));
    wait(0.6);  // the panel has come in and its answers are enabled
    Node* answer = panel->getChildByName(GetParam().button);
    tap(centre(answer));
    wait(0.6);
    EXPECT_EQ(count(R"("ev":"url","url":"market://details?id=com.tamblor.brightkeep")"),
              GetParam().storePagesOpened);
    EXPECT_EQ(count(R"("name":"rateusout")"), 1);
    EXPECT_EQ(count(R"("ev":"url")"), GetParam().storePagesOpened);  // and no other link
}

INSTANTIATE_TEST_SUITE_P(Answers, RatePanel,
                         ::testing::Values(RateAnswer{"yes", 1}, RateAnswer{"no", 0}),
                         [](const ::testing::TestParamInfo<RateAnswer>& info) {
                             return std::string(info.param.button);
                         });

}  // namespace
