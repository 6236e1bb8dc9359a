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

}  // namespace
