// Root against a fake host: which static methods it calls, with which slots, and the device id.
#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "engine/platform/Platform.h"
#include "promotion/Root.h"

namespace {

// Records every call it receives and answers only the methods it offers.
class FakeHost : public engine::HostActivity {
  public:
    FakeHost(std::set<std::string> offered, std::string id = "fake-id")
        : offered_(std::move(offered)), id_(std::move(id)) {}

    std::optional<std::string> callStaticString(const std::string& method) override {
        calls.push_back(method);
        if (!offered_.count(method)) return std::nullopt;
        return id_;
    }
    bool callStaticVoidInt(const std::string& method, int argument) override {
        calls.push_back(method + " " + std::to_string(argument));
        return offered_.count(method) > 0;
    }

    std::vector<std::string> calls;

  private:
    std::set<std::string> offered_;
    std::string id_;
};

FakeHost& installHost(std::set<std::string> offered, std::string id = "fake-id") {
    auto host = std::make_unique<FakeHost>(std::move(offered), std::move(id));
    FakeHost& ref = *host;
    engine::platform().host = std::move(host);
    return ref;
}

class RootTest : public testing::Test {
  protected:
    // The bridge is created under the default host first, so every test also shows that the
    // calls follow the host installed later instead of one kept from creation.
    void SetUp() override { Root::getInstance(); }
    void TearDown() override { engine::resetPlatform(); }
};

TEST_F(RootTest, AdCallsReachTheHostWithTheirNamesAndSlots) {
    struct Case {
        void (*call)(int);
        int slot;
        const char* expected;
    };
    const Case cases[] = {
        {Root::loadAds, 1, "loadAd 1"}, {Root::loadAds, 2, "loadAd 2"},
        {Root::showAds, 1, "showAd 1"}, {Root::showAds, 2, "showAd 2"},
        {Root::hideAds, 1, "hideAd 1"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.expected);
        FakeHost& host = installHost({"loadAd", "showAd", "hideAd", "getUniqueID"});
        c.call(c.slot);
        EXPECT_EQ(host.calls, std::vector<std::string>{c.expected});
    }
}

TEST_F(RootTest, AHostLackingMethodsStillGetsEveryLaterCall) {
    FakeHost& host = installHost({"showAd"});
    // The more-games layer's open and close.
    Root::hideAds(1);
    Root::loadAds(1);
    Root::showAds(1);
    EXPECT_EQ(host.calls, (std::vector<std::string>{"hideAd 1", "loadAd 1", "showAd 1"}));
}

TEST_F(RootTest, TheDeviceIdComesFromTheHostOrKeepsItsDefault) {
    struct Case {
        std::set<std::string> offered;
        std::string hostId;
        std::string expected;
    };
    const Case cases[] = {
        {{"getUniqueID"}, "a1b2c3", "a1b2c3"},
        {{"getUniqueID"}, "", ""},
        {{"loadAd", "showAd", "hideAd"}, "unused", "1234567890"},
        {{}, "unused", "1234567890"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.expected);
        FakeHost& host = installHost(c.offered, c.hostId);
        Root root;
        EXPECT_EQ(root.deviceId(), c.expected);
        EXPECT_EQ(host.calls, std::vector<std::string>{"getUniqueID"});
    }
}

TEST_F(RootTest, TheBridgeIsMadeOnceAndAsksForTheIdOnlyThen) {
    Root* first = Root::getInstance();
    FakeHost& host = installHost({"getUniqueID", "showAd"});
    Root::showAds(1);
    Root::showAds(2);
    EXPECT_EQ(Root::getInstance(), first);
    EXPECT_EQ(host.calls, (std::vector<std::string>{"showAd 1", "showAd 2"}));
}

}  // namespace
