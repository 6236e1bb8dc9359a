// The more-games layer over a screen: downloaded pictures, links, close.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/platform/UrlOpener.h"
#include "engine/scene/Sprite.h"
#include "promotion/GamePlay.h"
#include "support/GameFixture.h"

using namespace engine;

namespace {

// Stands in for the platform's opener and records each address that reaches openAllowed, in order,
// without opening anything.
class Opened final : public UrlOpener {
  public:
    // Not owned. It must be set before the first link is opened, because openAllowed uses it
    // unchecked.
    std::vector<std::string>* urls = nullptr;

  protected:
    bool openAllowed(const std::string& url) override {
        urls->push_back(url);
        return true;
    }
};

class MoreGamesLayer : public test::GameTest {
  protected:
    void SetUp() override {
        GameTest::SetUp();
        auto opener = std::make_unique<Opened>();
        // Points into the fixture, so the list can still be read after the opener itself has been
        // moved into the platform.
        opener->urls = &opened_;
        platform().urlOpener = std::move(opener);
    }
    std::shared_ptr<GamePlay> open() {
        auto layer = GamePlay::scene(1, 2);
        stage_->addChild(layer, 31);
        wait(2.0);  // its "showScreen"
        return layer;
    }
    // Gives null both when the slot is missing and when the node of that name is not a Sprite, so
    // callers assert on it before use.
    Sprite* slot(GamePlay& layer, int i) {
        return dynamic_cast<Sprite*>(layer.findDescendant("exitAd_" + std::to_string(i)));
    }
    std::vector<std::string> opened_;
};

TEST_F(MoreGamesLayer, ShowsTheDownloadedPicturesAndOpensTheLinkOfTheSlotTapped) {
    KeyValueStore& store = *platform().store;
    store.setBool("downloadmoreapps", true);
    const std::string picture = BK_SOURCE_DIR "/tests/engine/layout/fixtures/pic.png";
    for (int i = 0; i < GamePlay::kSlots; ++i) {
        // Everything the slots show is stored before open() builds the layer. Each slot gets its
        // own link but the same picture, so the recorded address alone tells which slot answered.
        store.setString("ImagePathmoregameName" + std::to_string(i) + ".jpg", picture);
        store.setString("moregamelinkget" + std::to_string(i),
                        "https://example.org/game" + std::to_string(i));
    }
    auto layer = open();
    for (int i = 0; i < GamePlay::kSlots; ++i) {
        ASSERT_NE(slot(*layer, i), nullptr) << i;
        EXPECT_EQ(slot(*layer, i)->getImageName(), picture);
    }
    Sprite* first = slot(*layer, 0);
    first->setScale(20.f);  // the fixture picture is tiny
    tap(centre(first));
    EXPECT_EQ(opened_, (std::vector<std::string>{"https://example.org/game0"}));
}

TEST_F(MoreGamesLayer, WithoutDownloadsTheSlotsOpenNothingAndCloseStillWorks) {
    auto layer = open();
    Sprite* first = slot(*layer, 0);
    ASSERT_NE(first, nullptr);
    tap(centre(first));
    EXPECT_TRUE(opened_.empty());

    Node* close = layer->findDescendant("crossbtn");
    ASSERT_NE(close, nullptr);
    // Cleared first, so the true read at the end can only have been written after this point.
    platform().store->setBool("touchState", false);
    tap(centre(close));
    // Each default is the opposite of the expected value, so a key that was not written fails the
    // check as well.
    EXPECT_TRUE(platform().store->getBool("MoreAppClick", false));
    EXPECT_FALSE(platform().store->getBool("hidetestbaanner", true));
    wait(0.6);
    EXPECT_TRUE(platform().store->getBool("touchState", false));
}

}  // namespace
