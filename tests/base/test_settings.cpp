// The settings table: composed key names, the defaults a fresh install reads, and values that
// go in through a setter and come back through its getter.
#include "base/Settings.h"

#include <gtest/gtest.h>

#include <functional>

#include "engine/platform/Platform.h"
#include "engine/sqlite/SqliteStore.h"
#include "support/TempFolder.h"

namespace {

using engine::StoredValue;

// Runs the settings against the platform's own store, reset before and after each test so that a
// value written by one test does not become the "default" another one reads.
class SettingsTest : public ::testing::Test {
  protected:
    void SetUp() override { engine::resetPlatform(); }
    void TearDown() override { engine::resetPlatform(); }
    // Looked up through platform() on every call, so it reaches whichever store is in place after
    // the reset.
    engine::KeyValueStore& store() { return *engine::platform().store; }
};

TEST(SettingsKeys, ComposedNamesJoinPrefixNumberAndSuffix) {
    namespace key = settings::key;
    // The numbers include 0 and the two-digit 10, so a name that drops a zero or takes a single
    // digit fails. The suffix follows the number, and it differs by family: .jpg for the moregame
    // pictures, .png for the game ones.
    const std::pair<std::string, std::string_view> cases[] = {
        {key::moregamelinkget(0), "moregamelinkget0"},
        {key::moregamelinkget(10), "moregamelinkget10"},
        {key::imagePathMoregameName(3), "ImagePathmoregameName3.jpg"},
        {key::moregameName(10), "moregameName10"},
        {key::downloadCompleteMoregameName(7), "downloadCompletemoregameName7"},
        {key::gameName(1), "gameName1"},
        {key::imagePathGameName(0), "ImagePathgameName0.png"},
        {key::downloadComplete1GameName(0), "downloadComplete1gameName0"},
        {key::roomDone(1), "roomDone1"},
        {key::roomDone(4), "roomDone4"},
    };
    for (const auto& [got, want] : cases) EXPECT_EQ(got, want);
}

// The names in the pairs only label failures. Nothing here looks a key up in the store, so a
// misspelt key would pass this test; the tests below compare the stored keys.
TEST_F(SettingsTest, FreshInstallReadsTheTableDefaults) {
    // Wrapping every getter in a lambda that returns StoredValue lets bool, int and string
    // settings share one array. The comparison then covers the type as well as the value: a stored
    // false does not equal a stored 0.
    const std::pair<const char*, std::function<StoredValue()>> cases[] = {
        {"soundState", [] { return settings::soundState(); }},
        {"touchState", [] { return settings::touchState(); }},
        {"MoreAppClick", [] { return settings::moreAppClick(); }},
        {"privacyload", [] { return settings::privacyload(); }},
        {"cookiesShow", [] { return settings::cookiesShow(); }},
        {"dDone", [] { return settings::dDone(); }},
        {"downloadmoreapps", [] { return settings::downloadmoreapps(); }},
        {"downloadBigBanner", [] { return settings::downloadBigBanner(); }},
        {"downloadExitImageComplete", [] { return settings::downloadExitImageComplete(); }},
        {"isOnMain", [] { return settings::isOnMain(); }},
        {"isOnLoading", [] { return settings::isOnLoading(); }},
        {"useCase", [] { return settings::useCase(); }},
        {"show", [] { return settings::show(); }},
        {"load", [] { return settings::load(); }},
        {"moregamelinkget4", [] { return settings::moregamelinkget(4); }},
    };
    // Matched to the cases by position, so a new case needs its default at the same index. For
    // example, index 11 is useCase with 2, index 13 is load with 5, and index 14 is the link with
    // an empty string.
    const StoredValue want[] = {true,  true,  false, false, false, false, false,        false,
                                false, false, false, 2,     1,     5,     std::string()};
    // Catches a missing or extra entry at compile time, but not two entries in the wrong order.
    static_assert(std::size(cases) == std::size(want));
    for (size_t i = 0; i < std::size(cases); ++i)
        EXPECT_EQ(cases[i].second(), want[i]) << cases[i].first;
}

// For the keys that are both written and read: each value differs from the default, so a
// getter and setter that disagree on the key or the type cannot pass by accident.
TEST_F(SettingsTest, WrittenValuesLandUnderTheirKeyAndReadBack) {
    // One round trip: write calls the setter, key is the raw name the value must be stored under,
    // and read calls the matching getter. The one value serves as the expected result for both the
    // store and the getter.
    struct Case {
        std::function<void()> write;
        std::string_view key;
        StoredValue value;
        std::function<StoredValue()> read;
    };
    // Text values are spelled std::string(...) on purpose when adding rows: with older standard
    // libraries a bare literal given to a variant can turn into its bool alternative.
    const Case cases[] = {
        {[] { settings::setSoundState(false); }, "soundState", false,
         [] { return settings::soundState(); }},
        {[] { settings::setTouchState(false); }, "touchState", false,
         [] { return settings::touchState(); }},
        {[] { settings::setMoreAppClick(true); }, "MoreAppClick", true,
         [] { return settings::moreAppClick(); }},
        {[] { settings::setPrivacyload(true); }, "privacyload", true,
         [] { return settings::privacyload(); }},
        {[] { settings::setDDone(true); }, "dDone", true, [] { return settings::dDone(); }},
        {[] { settings::setDownloadmoreapps(true); }, "downloadmoreapps", true,
         [] { return settings::downloadmoreapps(); }},
        {[] { settings::setDownloadBigBanner(true); }, "downloadBigBanner", true,
         [] { return settings::downloadBigBanner(); }},
        {[] { settings::setDownloadExitImageComplete(true); }, "downloadExitImageComplete", true,
         [] { return settings::downloadExitImageComplete(); }},
        {[] { settings::setLoad(1); }, "load", 1, [] { return settings::load(); }},
        {[] { settings::setMoregamelinkget(10, "market://ten"); }, "moregamelinkget10",
         std::string("market://ten"), [] { return settings::moregamelinkget(10); }},
        {[] { settings::setImagePathMoregameName(2, "/w/moregameName2.jpg"); },
         "ImagePathmoregameName2.jpg", std::string("/w/moregameName2.jpg"),
         [] { return settings::imagePathMoregameName(2); }},
        {[] { settings::setLevelCount(3); }, "levelCount", 3,
         [] { return settings::levelCount(); }},
        {[] { settings::setIsOnLoading(true); }, "isOnLoading", true,
         [] { return settings::isOnLoading(); }},
        {[] { settings::setRulesloadMoreAppResponce("<name>a</name>"); },
         "rulesloadMoreAppResponce", std::string("<name>a</name>"),
         [] { return settings::rulesloadMoreAppResponce(); }},
        {[] { settings::setRulesloadBiggerBannerResponce("NULL"); },
         "rulesloadBiggerBannerResponce", std::string("NULL"),
         [] { return settings::rulesloadBiggerBannerResponce(); }},
    };
    for (const Case& c : cases) {
        c.write();
        // Asking the store directly catches a setter and getter that share the same wrong key,
        // which the getter check below would let through.
        EXPECT_EQ(store().find(c.key), c.value) << c.key;
        EXPECT_EQ(c.read(), c.value) << c.key;
    }
}

// The settings as the game lives with them, in a store file that outlives the program: a key
// never written reads its default (and reading it stores nothing), a value written is what
// the next launch reads, and a value of the wrong type in the file counts as missing.
class SettingsOnDisk : public ::testing::Test {
  protected:
    // The first launch uses the same path as later ones. folder_ is a member, so it already exists
    // here, and TearDown resets the platform before the folder is destroyed.
    void SetUp() override { relaunch(); }
    void TearDown() override { engine::resetPlatform(); }
    // The program ends and starts again on the same file.
    void relaunch() {
        // The old store is let go before the file is opened again. With the assignment alone,
        // open() would run first and two stores would hold the same file for a moment.
        engine::platform().store.reset();
        engine::platform().store = engine::SqliteStore::open(folder_.file("settings.sqlite3"));
    }
    // Call this afresh after relaunch() instead of keeping the reference, since relaunch()
    // replaces the store it refers to.
    engine::KeyValueStore& store() { return *engine::platform().store; }
    test::TempFolder folder_{"bk-settings"};
};

// Each row goes through three states of its key: absent, written, and holding the wrong type. For
// "load" that reads 5 with nothing stored, 1 after the write and a relaunch, then 5 again once
// "yes" is stored in its place.
TEST_F(SettingsOnDisk, EachKeyReadsItsDefaultUntilWrittenAndAWriteOutlivesARelaunch) {
    struct Row {
        std::string key;
        std::function<StoredValue()> read;
        StoredValue fresh;            // what a fresh install reads
        std::function<void()> write;  // as the game (or the host, for keys the game only reads)
        StoredValue written;
    };
    // A function and not a saved reference, because the writes below run after earlier rows have
    // relaunched and must reach the store open at that moment.
    const auto st = []() -> engine::KeyValueStore& { return *engine::platform().store; };
    // In every row the written value differs from the fresh one; otherwise a write lost in the
    // relaunch would still look right. Keys must not repeat either, since all rows share one file
    // and a finished row leaves its wrong-typed value behind.
    const Row rows[] = {
        {"soundState", [] { return settings::soundState(); }, true,
         [] { settings::setSoundState(false); }, false},
        {"touchState", [] { return settings::touchState(); }, true,
         [] { settings::setTouchState(false); }, false},
        {"MoreAppClick", [] { return settings::moreAppClick(); }, false,
         [] { settings::setMoreAppClick(true); }, true},
        {"privacyload", [] { return settings::privacyload(); }, false,
         [] { settings::setPrivacyload(true); }, true},
        {"cookiesShow", [] { return settings::cookiesShow(); }, false,
         [&] { st().setBool("cookiesShow", true); }, true},
        {"dDone", [] { return settings::dDone(); }, false, [] { settings::setDDone(true); }, true},
        {"downloadmoreapps", [] { return settings::downloadmoreapps(); }, false,
         [] { settings::setDownloadmoreapps(true); }, true},
        {"downloadExitImageComplete", [] { return settings::downloadExitImageComplete(); }, false,
         [] { settings::setDownloadExitImageComplete(true); }, true},
        {"isOnMain", [] { return settings::isOnMain(); }, false,
         [&] { st().setBool("isOnMain", true); }, true},
        {"useCase", [] { return settings::useCase(); }, 2, [&] { st().setInt("useCase", 3); }, 3},
        {"show", [] { return settings::show(); }, 1, [&] { st().setInt("show", 4); }, 4},
        {"load", [] { return settings::load(); }, 5, [] { settings::setLoad(1); }, 1},
        {"levelCount", [] { return settings::levelCount(); }, 0, [] { settings::setLevelCount(3); },
         3},
        {"moregamelinkget10", [] { return settings::moregamelinkget(10); }, std::string(),
         [] { settings::setMoregamelinkget(10, "market://details?id=ten"); },
         std::string("market://details?id=ten")},
        {"ImagePathmoregameName0.jpg", [] { return settings::imagePathMoregameName(0); },
         std::string(), [] { settings::setImagePathMoregameName(0, "/files/moregameName0.jpg"); },
         std::string("/files/moregameName0.jpg")},
        {"roomDone1", [] { return settings::roomDone(1); }, false, [] { settings::setRoomDone(1); },
         true},
        {"roomDone4", [] { return settings::roomDone(4); }, false, [] { settings::setRoomDone(4); },
         true},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.key);
        EXPECT_EQ(row.read(), row.fresh);
        // Must come after the first read and before the write: a getter that saved its default
        // would leave the key present here.
        EXPECT_FALSE(store().find(row.key)) << "reading stored something";
        row.write();
        // Reopening first means the two checks below see what reached the file, not a value held
        // in memory by the store that took the write.
        relaunch();
        EXPECT_EQ(row.read(), row.written);
        EXPECT_EQ(store().find(row.key), row.written);
        // The wrong type under the key (an older build's file, a host's mistake): the default.
        if (std::holds_alternative<std::string>(row.fresh))
            store().setInt(row.key, 7);
        else
            store().setString(row.key, "yes");
        // The mismatched value also has to come back from the file, as it would when a launch
        // meets it there.
        relaunch();
        // The default is expected, not the last good value: soundState was written as false, yet
        // reads true again once the text has replaced it.
        EXPECT_EQ(row.read(), row.fresh);
    }
}

}  // namespace
