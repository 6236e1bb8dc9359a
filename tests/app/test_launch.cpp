// What a launch does to the settings a previous run left: it resets exactly the promotion
// state and the loading screen's lock, and keeps everything else as it was.
#include <gtest/gtest.h>

#include <map>
#include <set>
#include <string>

#include "runner/GameRun.h"

using nlohmann::json;

namespace {

struct Kept {
    const char* key;
    const char* type;
    json value;  // differs from the key's default, so keeping it is not an accident
};

std::string asScript(const json& v) {
    if (v.is_boolean()) return v.get<bool>() ? "true" : "false";
    if (v.is_number()) return std::to_string(v.get<int>());
    return v.get<std::string>();
}

TEST(Relaunch, TheLaunchResetsExactlyThePromotionStateAndKeepsTheRest) {
    // Reset at every launch, to these values; the first run leaves the opposite.
    const std::pair<const char*, json> reset[] = {
        {"rulesMetaResponce", "NULL"},
        {"rulesExitMetaResponce", "NULL"},
        {"exitImagePath", "NULL"},
        {"adImagePath", "NULL"},
        {"newImagePath", "NULL"},
        {"laodingImages", true},
        {"downloadAdImageComplete", false},
        {"downloadExitImageComplete", false},
        {"downloadThumbImageComplete", false},
        {"status", false},
        {"downloadBigBanner", false},
        {"downloadmoreapps", false},
        {"dDone", false},
        {"exitVisible", false},
    };
    const Kept kept[] = {
        {"soundState", "bool", false},
        {"cookiesShow", "bool", true},
        {"isOnMain", "bool", true},
        {"MoreAppClick", "bool", true},
        {"privacyload", "bool", true},
        {"useCase", "int", 3},
        {"show", "int", 4},
        {"load", "int", 1},
        {"levelCount", "int", 3},
        {"HandPointerPosition", "int", 1},
        {"internetoff", "bool", true},
        {"bannerAllowed", "bool", false},
        {"firstLoad", "bool", true},
        {"hidetestbaanner", "bool", true},
        {"BigBannerload", "bool", false},
        {"moregamelinkget0", "string", "market://details?id=kept"},
        {"moregameName0", "string", "Kept Game"},
        {"downloadCompletemoregameName0", "bool", true},
        {"ImagePathmoregameName0.jpg", "string", "/kept/moregameName0.jpg"},
        {"rulesloadMoreAppResponce", "string", "<name>kept</name>"},
    };

    test::DataFolder data;
    std::string before;
    for (const auto& [key, value] : reset) {
        if (value.is_boolean())
            before += std::string("set ") + key + " bool " + (value.get<bool>() ? "false" : "true");
        else
            before += std::string("set ") + key + " string stale";
        before += "\n";
    }
    for (const Kept& k : kept)
        before += std::string("set ") + k.key + " " + k.type + " " + asScript(k.value) + "\n";
    ASSERT_EQ(test::runGame(before + "wait 1\n", data.path()).status, 0);

    std::string after;
    for (const auto& [key, value] : reset) after += std::string("get ") + key + "\n";
    for (const Kept& k : kept) after += std::string("get ") + k.key + "\n";
    after += "get touchState\nwait 4\nget touchState\n";
    auto run = test::runGame(after, data.path());
    ASSERT_EQ(run.status, 0);

    std::map<std::string, json> seen;
    for (const auto& e : run.all("value"))
        if (e["t"].get<double>() == 0.0) seen[e["key"]] = e["value"];
    for (const auto& [key, value] : reset) EXPECT_EQ(seen[key], value) << key << " not reset";
    for (const Kept& k : kept) EXPECT_EQ(seen[k.key], k.value) << k.key << " not kept";

    // Nothing else is written before the first frame: the reset keys and the loading lock.
    std::set<std::string> written;
    for (const auto& e : run.all("store"))
        if (e["t"].get<double>() == 0.0) written.insert(e["key"]);
    std::set<std::string> expected{"touchState"};
    for (const auto& [key, value] : reset) expected.insert(key);
    EXPECT_EQ(written, expected);

    // The loading screen holds the lock until it hands over.
    const auto lock = run.all("value");
    ASSERT_GE(lock.size(), 2u);
    EXPECT_EQ(lock[lock.size() - 2]["value"], false);
    EXPECT_EQ(lock.back()["key"], "touchState");
    EXPECT_EQ(lock.back()["value"], true);
}

}  // namespace
