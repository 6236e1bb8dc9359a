// The privacy popup: the page in a web view, and a close button that always works.
#include <gtest/gtest.h>

#include <sstream>

#include "engine/core/Trace.h"
#include "engine/scene/Sprite.h"
#include "promotion/PromotionConfig.h"
#include "promotion/qoAppsPolicy.h"
#include "support/GameFixture.h"

using namespace engine;

namespace {

class PrivacyPopup : public test::GameTest {
  protected:
    void SetUp() override {
        GameTest::SetUp();
        trace::openStream(&trace_);
    }
    void TearDown() override {
        trace::close();
        GameTest::TearDown();
    }
    std::ostringstream trace_;
};

TEST_F(PrivacyPopup, ShowsThePageAndItsCloseButtonWritesTheFlagTheMenuWaitsFor) {
    platform().store->setBool("privacyload", false);
    auto popup = qoAppsPolicy::createqoAppsPolicy(nullptr, stage_.get());
    ASSERT_TRUE(popup);
    stage_->addChild(popup, 3);
    popup->showpolicyBg();
    EXPECT_NE(
        trace_.str().find("\"ev\":\"webview\",\"url\":\"" + PromotionConfig::privacyUrl() + "\""),
        std::string::npos);

    tap({926.2f, 45.63f});
    EXPECT_TRUE(platform().store->getBool("privacyload", false));
    for (const auto& c : popup->getChildren()) EXPECT_FALSE(c->isVisible());

    // Closed: the same place does nothing more.
    platform().store->setBool("privacyload", false);
    tap({926.2f, 45.63f});
    EXPECT_FALSE(platform().store->getBool("privacyload", true));
}

// The web view port as the player's screen: how many pages are showing now.
class PagesShown final : public WebViewFactory {
  public:
    int open = 0;
    std::unique_ptr<WebView> create() override { return std::make_unique<Page>(open); }

  private:
    class Page final : public WebView {
      public:
        explicit Page(int& open) : open_(open) {}
        ~Page() override { close(); }
        void setFrame(Vec2, Size) override {}
        void setScalesPageToFit(bool) override {}
        void close() override {
            if (shown_) --open_;
            shown_ = false;
        }

      protected:
        void showPage(const std::string&) override {
            if (!shown_) ++open_;
            shown_ = true;
        }

      private:
        int& open_;
        bool shown_ = false;
    };
};

// The popup's parts found by name: the close button is tapped where it is, and closing hides
// each part and takes the page away. A popup that built nothing fails here.
TEST_F(PrivacyPopup, TheNamedCloseButtonHidesEveryPartAndRemovesThePage) {
    auto pages = std::make_unique<PagesShown>();
    PagesShown* shown = pages.get();
    platform().webViews = std::move(pages);
    platform().store->setBool("privacyload", false);
    auto popup = qoAppsPolicy::createqoAppsPolicy(nullptr, stage_.get());
    ASSERT_TRUE(popup);
    stage_->addChild(popup, 3);
    popup->showpolicyBg();

    const char* parts[] = {"panel", "backdrop", "close"};
    for (const char* name : parts) {
        Node* part = popup->getChildByName(name);
        ASSERT_NE(part, nullptr) << name << " missing";
        EXPECT_TRUE(part->isVisible()) << name;
        EXPECT_GT(part->getBoundingBox().size.width, 0.f) << name << " has no picture";
    }
    EXPECT_EQ(shown->open, 1);

    Node* close = popup->getChildByName("close");
    tap(centre(close));
    EXPECT_TRUE(platform().store->getBool("privacyload", false));
    for (const char* name : parts) EXPECT_FALSE(popup->getChildByName(name)->isVisible()) << name;
    EXPECT_EQ(shown->open, 0);

    // Closed: where the button was, nothing answers any more.
    platform().store->setBool("privacyload", false);
    tap(centre(close));
    EXPECT_FALSE(platform().store->getBool("privacyload", true));
}

}  // namespace
