// The feed client against a real local server: what is stored, which pictures land in the
// writable folder, and how every kind of failure leaves the game.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <set>
#include <sstream>

#include "base/Settings.h"
#include "engine/assets/FileUtils.h"
#include "engine/core/Log.h"
#include "engine/curl/CurlClients.h"
#include "engine/net/CannedWeb.h"
#include "engine/net/TestServer.h"
#include "engine/platform/Platform.h"
#include "promotion/Promotion.h"
#include "promotion/PromotionConfig.h"
#include "support/TempFolder.h"

namespace fs = std::filesystem;

namespace {

using testnet::filesIn;
using testnet::readFile;

// The same i gives the same bytes each time, which lets a test compare a file on disk with a
// second call. Lengths differ too: 3000 bytes are asked for picture 0 and 3051 for picture 3, so
// swapped files can't pass as equal.
std::string picture(int i) {
    return testnet::randomBytes(3000 + 17 * i, 100 + i);
}
std::string link(int i) {
    return "market://details?id=com.example.game" + std::to_string(i);
}

// How entries are written: the client must read all three the same way.
enum class Style { Plain, Attributes, LongerNames };

// Writes the same entries in one of three spellings; imageUrl picks the picture address for entry
// i, so a test can send single entries elsewhere. In LongerNames the tags only begin with the
// short names, as in nameEn or linkStore, and there is no showAd, so a reader that insists on
// exact tags or on showAd finds nothing.
std::string moreGamesFeed(const std::function<std::string(int)>& imageUrl, int entries,
                          Style style) {
    std::string feed = "<?xml version=\"1.0\"?>\n<games>\n";
    for (int i = 0; i < entries; ++i) {
        const std::string n = std::to_string(i);
        switch (style) {
            case Style::Plain:
                feed += "<game><name>Game " + n + "</name><image>" + imageUrl(i) +
                        "</image><link>" + link(i) + "</link><showAd>1</showAd></game>\n";
                break;
            case Style::Attributes:
                feed += "<game><name id=\"" + n + "\" lang='en'>Game " + n +
                        "</name><image type=\"jpg\">" + imageUrl(i) +
                        "</image><link rel=\"store\">" + link(i) +
                        "</link><showAd v=\"1\">1</showAd></game>\n";
                break;
            case Style::LongerNames:
                feed += "<game><nameEn>Game " + n + "</nameEn><imageUrl>" + imageUrl(i) +
                        "</imageUrl><linkStore>" + link(i) + "</linkStore></game>\n";
                break;
        }
    }
    return feed + "</games>\n";
}

// Runs the feed client over curl against a local server, with a temporary folder as the writable
// path. Tests prepare the answers first, then call promotion(), then settle(), and only after that
// look at the store, the folder and the log.
class PromotionTest : public ::testing::Test {
  protected:
    void SetUp() override {
        engine::runMainThreadTasks();  // nothing left over from earlier tests
        engine::resetPlatform();
        engine::installCurlNetwork(engine::platform());
        // Set after installCurlNetwork so that this hook is the one in force. Ownership goes to
        // the caller, and the fixture keeps only a raw pointer so that settle() can ask how many
        // downloads are pending.
        engine::platform().makeDownloader = [this] {
            auto d = std::make_unique<engine::CurlDownloader>();
            downloader = d.get();
            return d;
        };
        // A Promotion left by an earlier test would carry its state into this one. Destroying it
        // makes the next getInstance() start afresh on the platform set up above.
        Promotion::destroyInstance();
        PromotionConfig::reset();
        PromotionConfig::setFeedHost(server.url("/ads"));

        previousWritable = engine::FileUtils::instance().writablePath();
        engine::FileUtils::instance().setWritablePath(dir.string());
        // Read back instead of reusing dir, because the tests build expected paths as folder +
        // file and need the exact text that FileUtils hands out, closing separator included.
        folder = engine::FileUtils::instance().writablePath();

        // Twelve pictures are on offer although the client takes eleven, so the lack of a request
        // for number 11 is the client's choice and not a missing file.
        for (int i = 0; i < 12; ++i)
            server.serve("/pics/" + std::to_string(i) + ".jpg", picture(i), 200, "image/jpeg");
    }
    void TearDown() override {
        // Has to come first: requests still under way must finish and run their callbacks while
        // the Promotion and the platform they use exist. If the wait fails, the assertion leaves
        // settle() only and the cleanup below still runs.
        settle();
        Promotion::destroyInstance();
        PromotionConfig::reset();
        engine::resetPlatform();
        engine::FileUtils::instance().setWritablePath(previousWritable);
    }

    Promotion& promotion() { return *Promotion::getInstance(); }

    // Waits (real I/O) until no request or download is under way and every callback ran.
    void settle() {
        // A feed request can start picture downloads when it completes, so both counts must be
        // zero at the same moment. The downloader is null until the hook has made one, which
        // counts as nothing pending.
        ASSERT_TRUE(testnet::pumpUntil(
            [this] {
                return engine::platform().http->pending() == 0 &&
                       (!downloader || downloader->pending() == 0);
            },
            waitLimit));
    }
    // Raised where a server never answers, so the wait outlasts the transfer's own limits.
    std::chrono::milliseconds waitLimit = std::chrono::seconds(15);

    std::string pictureUrl(int i) { return server.url("/pics/" + std::to_string(i) + ".jpg"); }
    static engine::KeyValueStore& store() { return *engine::platform().store; }
    // Tells a missing key from one that holds a default-looking value, which getString and getBool
    // can't do.
    static bool has(std::string_view key) { return store().find(key).has_value(); }

    testnet::TestServer server;
    // Borrowed from whoever called makeDownloader, and valid only while that owner keeps the
    // downloader.
    engine::Downloader* downloader = nullptr;
    // A folder of its own: another build tree's tests may be running the same test now.
    test::TempFolder files{"bk-promotion"};
    // Initialised from files, so it must stay declared after it: members are built in the order of
    // declaration.
    fs::path dir = files.path();
    std::string folder;
    std::string previousWritable;
};

struct FeedStyleCase {
    const char* name;
    Style style;
};

class MoreGamesFeed : public PromotionTest, public ::testing::WithParamInterface<FeedStyleCase> {};

// The two limits differ by one: all twelve names and links are stored, but pictures are fetched
// for slots 0 to 10 only. The three styles must give identical results, since the expectations
// don't depend on the style.
TEST_P(MoreGamesFeed, TwelveEntriesStoreTwelveAndDownloadElevenPictures) {
    const std::string feed =
        moreGamesFeed([this](int i) { return pictureUrl(i); }, 12, GetParam().style);
    server.serve("/ads/mobileGameAd2.xml", feed, 200, "text/xml");
    engine::LogCapture logs;

    promotion().callforMoreApps();
    settle();

    EXPECT_EQ(server.requestsFor("/ads/mobileGameAd2.xml"), 1);
    // The raw body is kept as it came, next to the values read out of it.
    EXPECT_EQ(store().getString("rulesloadMoreAppResponce", ""), feed);
    for (int i = 0; i < 12; ++i) {
        const std::string n = std::to_string(i);
        EXPECT_EQ(store().getString("moregameName" + n, ""), "Game " + n);
        EXPECT_EQ(store().getString("moregamelinkget" + n, ""), link(i));
    }
    std::set<std::string> expectedFiles;
    for (int i = 0; i < 11; ++i) {
        const std::string file = "moregameName" + std::to_string(i) + ".jpg";
        expectedFiles.insert(file);
        EXPECT_EQ(readFile(dir / file), picture(i)) << file;
        EXPECT_EQ(store().getString("ImagePathmoregameName" + std::to_string(i) + ".jpg", ""),
                  folder + file);
        EXPECT_TRUE(store().getBool("downloadCompletemoregameName" + std::to_string(i), false));
        EXPECT_EQ(server.requestsFor("/pics/" + std::to_string(i) + ".jpg"), 1);
    }
    // Compares the whole folder and not just the expected names, so a leftover temporary file or a
    // twelfth picture would fail here.
    EXPECT_EQ(filesIn(dir), expectedFiles);
    EXPECT_EQ(server.requestsFor("/pics/11.jpg"), 0);
    EXPECT_FALSE(has("ImagePathmoregameName11.jpg"));
    EXPECT_FALSE(has("downloadCompletemoregameName11"));
    EXPECT_TRUE(store().getBool("downloadmoreapps", false));
    EXPECT_TRUE(store().getBool("laodingImages", false));
    EXPECT_TRUE(store().getBool("internetoff", false));

    const auto& l = logs.lines();
    // Matches whole lines, so "p 2" is not satisfied by "p 21". Only presence is checked, not
    // order.
    for (const char* line : {"11.1", "11.2", "p 1", "p 2", "p 21", "p 22", "p 22 0", "p 222 0",
                             "p 22 11", "p 222 11", "p 23", "Set True False 1", "d 8", "Set True"})
        EXPECT_NE(std::find(l.begin(), l.end(), line), l.end()) << line;
    EXPECT_TRUE(logs.contains("dd :: url : " + pictureUrl(0) + "  , namne : " + folder +
                              "moregameName0.jpg"));
    EXPECT_TRUE(logs.contains("fName : " + folder + "moregameName"));
    EXPECT_FALSE(logs.contains("Error !!"));

    // Pictures are here: the next opening of the more-games layer asks for nothing.
    logs.clear();
    promotion().callforMoreApps();
    // The complete log is compared: "11.1" marks the call, and "11.2", which goes with a request
    // being made, must be missing.
    EXPECT_EQ(logs.lines(), std::vector<std::string>{"11.1"});
    EXPECT_EQ(engine::platform().http->pending(), 0u);
}

INSTANTIATE_TEST_SUITE_P(Styles, MoreGamesFeed,
                         ::testing::Values(FeedStyleCase{"Plain", Style::Plain},
                                           FeedStyleCase{"Attributes", Style::Attributes},
                                           FeedStyleCase{"LongerNames", Style::LongerNames}),
                         [](const auto& info) { return std::string(info.param.name); });

// The feed holds two ads but only the first supplies pictures. The index means different things:
// gameName1 as a text is the second ad's name, while gameName1.jpg is the first ad's landscape
// picture.
TEST_F(PromotionTest, BigBannerStoresTwoNamesOneLinkAndTwoPictures) {
    const std::string feed =
        "<ads><ad><name>Bath Time</name><portrait>" + pictureUrl(0) + "</portrait><landscape>" +
        pictureUrl(1) + "</landscape><link>" + link(0) + "</link><showAd>1</showAd></ad>" +
        "<ad><name>Garden Day</name><portrait>" + pictureUrl(2) + "</portrait><landscape>" +
        pictureUrl(3) + "</landscape><link>" + link(1) + "</link></ad></ads>";
    server.serve("/ads/mobileGameAd.xml", feed, 200, "text/xml");
    engine::LogCapture logs;

    promotion().callForLinks();
    settle();

    EXPECT_TRUE(logs.contains("d 8"));
    EXPECT_FALSE(logs.contains("Error !!"));
    EXPECT_EQ(store().getString("rulesloadBiggerBannerResponce", ""), feed);
    EXPECT_EQ(store().getString("gameName0", ""), "Bath Time");
    EXPECT_EQ(store().getString("gameName1", ""), "Garden Day");
    EXPECT_EQ(store().getString("BiggBannerlinkget0", ""), link(0));
    EXPECT_EQ(readFile(dir / "gameName0.jpg"), picture(0));  // portrait 0
    EXPECT_EQ(readFile(dir / "gameName1.jpg"), picture(1));  // landscape 0
    EXPECT_EQ(filesIn(dir), (std::set<std::string>{"gameName0.jpg", "gameName1.jpg"}));
    // The keys end in .png although the stored paths end in .jpg. Code that looks these pictures
    // up must use the .png form of the key.
    EXPECT_EQ(store().getString("ImagePathgameName0.png", ""), folder + "gameName0.jpg");
    EXPECT_EQ(store().getString("ImagePathgameName1.png", ""), folder + "gameName1.jpg");
    EXPECT_TRUE(store().getBool("downloadComplete1gameName0", false));
    EXPECT_TRUE(store().getBool("downloadComplete1gameName1", false));
    EXPECT_TRUE(store().getBool("downloadBigBanner", false));
    EXPECT_TRUE(store().getBool("internetoff", false));
    // Picture 2 is the second ad's portrait; it is in the feed and on the server, yet must not be
    // asked for.
    EXPECT_EQ(server.requestsFor("/pics/2.jpg"), 0);

    promotion().callForLinks();  // pictures are here: nothing more is asked
    EXPECT_EQ(engine::platform().http->pending(), 0u);
}

// The first three deliver no usable body: no connection, an error status, or silence. The last
// three are answered, but with nothing that makes a full entry.
enum class Feed { Refused, Status500, NeverAnswers, RandomBytes, Empty, NoEntries };

struct FeedFailureCase {
    const char* name;
    Feed feed;
    const char* reason;  // a fragment of the line that says why nothing was stored
};

class MoreGamesFeedFailure : public PromotionTest,
                             public ::testing::WithParamInterface<FeedFailureCase> {};

// Each failure must leave earlier entries alone, keep downloadmoreapps unset and write no file, so
// that the next call sends a new request. The cases differ only in whether a raw body is stored
// and in the logged reason.
TEST_P(MoreGamesFeedFailure, StoresNoEntriesAndTriesAgainNextTime) {
    const std::string noise = testnet::randomBytes(4096, 3);
    switch (GetParam().feed) {
        case Feed::Refused:
            // Replaces the host set in SetUp, so this request goes to an address that refuses the
            // connection and not to the test server.
            PromotionConfig::setFeedHost(testnet::refusedUrl("/ads/"));
            break;
        case Feed::Status500:
            server.serve("/ads/mobileGameAd2.xml", "<name>x</name>", 500);
            break;
        case Feed::NeverAnswers:
            server.hang("/ads/mobileGameAd2.xml");
            engine::platform().http->setStallTimeout(1);  // keeps the wait short
            // The wait has to cover the client's connect timeout plus the one-second stall limit.
            // With a shorter limit settle() would give up before the client reported its own
            // timeout.
            waitLimit = testnet::outlasting(engine::platform().http->getTimeoutForConnect(), 1);
            break;
        case Feed::RandomBytes:
            server.serve("/ads/mobileGameAd2.xml", noise);
            break;
        case Feed::Empty:
            server.serve("/ads/mobileGameAd2.xml", "");
            break;
        case Feed::NoEntries:
            server.serve("/ads/mobileGameAd2.xml", "<games><name>A</name></games>");
            break;
    }
    // Shows whether a bad feed overwrites older data. In the NoEntries case the feed does contain
    // a name, "A", and the value must still be "earlier" afterwards.
    store().setString("moregameName0", "earlier");
    engine::LogCapture logs;

    promotion().callforMoreApps();
    settle();

    // A body is stored raw up to its first zero byte; nothing else changes.
    std::string stored;
    // Building the string from c_str() stops at the first zero byte, which gives the same cut as
    // the stored value. Should the noise begin with a zero byte, this is empty and the test
    // expects no stored body at all.
    if (GetParam().feed == Feed::RandomBytes) stored = std::string(noise.c_str());
    if (GetParam().feed == Feed::NoEntries) stored = "<games><name>A</name></games>";
    if (stored.empty()) {
        EXPECT_FALSE(has("rulesloadMoreAppResponce"));
    } else {
        EXPECT_EQ(store().getString("rulesloadMoreAppResponce", ""), stored);
    }
    EXPECT_EQ(store().getString("moregameName0", ""), "earlier");
    EXPECT_FALSE(has("moregamelinkget0"));
    EXPECT_FALSE(store().getBool("downloadmoreapps", false));
    EXPECT_TRUE(filesIn(dir).empty());
    // "p 21" goes with a body having been stored, and "p 22" with entries being taken from it. So
    // an unusable body gets the first marker and not the second.
    EXPECT_EQ(logs.contains("p 21"), !stored.empty());
    EXPECT_FALSE(logs.contains("p 22"));
    // The markers, then one line that says why nothing was stored.
    const auto& l = logs.lines();
    ASSERT_GE(l.size(), 5u);
    EXPECT_EQ(std::vector<std::string>(l.begin(), l.begin() + 2),
              (std::vector<std::string>{"11.1", "11.2"}));
    EXPECT_TRUE(logs.contains(GetParam().reason)) << GetParam().reason;
    if (GetParam().feed == Feed::NeverAnswers) {
        EXPECT_EQ(server.requestsFor("/ads/mobileGameAd2.xml"), 1);  // silence, not refusal
    }

    // The game goes on: the next more-games layer asks again.
    logs.clear();
    promotion().callforMoreApps();
    EXPECT_TRUE(logs.contains("11.2"));
    // One new request is on its way and is not waited for here. TearDown settles it, still with
    // the raised waitLimit in the NeverAnswers case.
    EXPECT_EQ(engine::platform().http->pending(), 1u);
}

// The reasons also tell the cases apart: RandomBytes yields no names while NoEntries yields one,
// and a name without any image or link is not enough to store an entry.
INSTANTIATE_TEST_SUITE_P(
    Cases, MoreGamesFeedFailure,
    ::testing::Values(
        FeedFailureCase{"ConnectionRefused", Feed::Refused,
                        "mobileGameAd2.xml failed: Couldn't connect"},
        FeedFailureCase{"Status500", Feed::Status500, "mobileGameAd2.xml failed: HTTP status 500"},
        FeedFailureCase{"NeverAnswers", Feed::NeverAnswers, "mobileGameAd2.xml failed: Timeout"},
        FeedFailureCase{"RandomBytes", Feed::RandomBytes, "0 names, 0 images and 0 links"},
        FeedFailureCase{"Empty", Feed::Empty, "mobileGameAd2.xml is empty"},
        FeedFailureCase{"NoEntries", Feed::NoEntries, "1 names, 0 images and 0 links"}),
    [](const auto& info) { return std::string(info.param.name); });

// Each picture is cut at half its length, so picture 0 stops at 1500 of 3000 bytes. With all
// eleven failing, no later success can set a flag again, and both feeds must end cleared whatever
// order the transfers finish in.
TEST_F(PromotionTest, CutPicturesTakeTheErrorPathForBothFeeds) {
    for (int i = 0; i < 11; ++i)
        server.cut("/cut/" + std::to_string(i) + ".jpg", picture(i), picture(i).size() / 2);
    const std::string feed =
        moreGamesFeed([this](int i) { return server.url("/cut/" + std::to_string(i) + ".jpg"); },
                      11, Style::Plain);
    server.serve("/ads/mobileGameAd2.xml", feed);
    // The big banner had arrived earlier; a failed more-games picture clears it too.
    store().setBool("downloadBigBanner", true);
    store().setString("rulesloadBiggerBannerResponce", "<ads/>");
    engine::LogCapture logs;

    promotion().callforMoreApps();
    settle();

    EXPECT_TRUE(logs.contains("Error !!"));
    EXPECT_TRUE(logs.contains("Set True False 3"));
    EXPECT_FALSE(logs.contains("d 8"));
    // The stored body becomes the text "NULL"; the key is not removed. Code that reads it has to
    // compare with that word and not test for a missing key.
    EXPECT_EQ(store().getString("rulesloadMoreAppResponce", ""), "NULL");
    EXPECT_EQ(store().getString("rulesloadBiggerBannerResponce", ""), "NULL");
    // The default is true, so this passes only if false was actually written.
    EXPECT_FALSE(store().getBool("downloadmoreapps", true));
    EXPECT_FALSE(store().getBool("downloadBigBanner", true));
    EXPECT_TRUE(filesIn(dir).empty());  // no partial picture, no temporary file
    // Names and links are written before the pictures arrive, and a failed picture does not take
    // them back.
    EXPECT_EQ(store().getString("moregameName10", ""), "Game 10");  // entries were stored
}

// Picture 3 breaks off at 1000 of its 3051 bytes while the other ten arrive whole. The flags are
// not checked here: they depend on which result comes last, and real transfers may finish in any
// order.
TEST_F(PromotionTest, OneCutPictureAmongGoodOnesLeavesNoPartialFile) {
    server.cut("/cut/3.jpg", picture(3), 1000);
    const std::string feed =
        moreGamesFeed([this](int i) { return i == 3 ? server.url("/cut/3.jpg") : pictureUrl(i); },
                      11, Style::Plain);
    server.serve("/ads/mobileGameAd2.xml", feed);
    engine::LogCapture logs;

    promotion().callforMoreApps();
    settle();

    EXPECT_TRUE(logs.contains("Error !!"));
    std::set<std::string> expected;
    for (int i = 0; i < 11; ++i)
        if (i != 3) expected.insert("moregameName" + std::to_string(i) + ".jpg");
    EXPECT_EQ(filesIn(dir), expected);
}

// The mirror image of the cut more-games pictures: the failure starts in the big banner and must
// clear the more-games state as well. Both picture addresses point to a path the server was given
// no answer for.
TEST_F(PromotionTest, BigBannerPictureFailureClearsTheMoreGamesFeedToo) {
    server.serve("/ads/mobileGameAd.xml", "<name>A</name><name>B</name><portrait>" +
                                              server.url("/gone.jpg") + "</portrait><landscape>" +
                                              server.url("/gone.jpg") + "</landscape><link>" +
                                              link(0) + "</link>");
    // Puts the more-games feed in the state of having arrived earlier, so that there is something
    // to clear.
    store().setBool("downloadmoreapps", true);
    store().setString("rulesloadMoreAppResponce", "<games/>");
    engine::LogCapture logs;

    promotion().callForLinks();
    settle();

    EXPECT_TRUE(logs.contains("Error !!"));
    // The closing number tells which batch failed: 0 for the big banner, 3 for the more-games
    // pictures.
    EXPECT_TRUE(logs.contains("Set True False 0"));
    EXPECT_FALSE(store().getBool("downloadmoreapps", true));
    EXPECT_FALSE(store().getBool("downloadBigBanner", true));
    EXPECT_EQ(store().getString("rulesloadMoreAppResponce", ""), "NULL");
    EXPECT_EQ(store().getString("rulesloadBiggerBannerResponce", ""), "NULL");
    EXPECT_FALSE(store().getBool("downloadComplete1gameName0", true));
    EXPECT_TRUE(filesIn(dir).empty());
}

TEST_F(PromotionTest, WithoutAFeedHostNothingIsRequestedAndThatIsLoggedOnce) {
    PromotionConfig::setFeedHost("");
    engine::LogCapture logs;
    promotion().callforMoreApps();
    promotion().callForLinks();
    promotion().callforMoreApps();
    EXPECT_EQ(engine::platform().http->pending(), 0u);
    // Each comparison adds 0 or 1, so this counts matching lines. Three calls are made across both
    // feeds, and one line in total is expected, not one per call or per feed.
    int said = 0;
    for (const auto& line : logs.lines())
        said += line.find("no feed host configured") != std::string::npos;
    EXPECT_EQ(said, 1);
    EXPECT_EQ(server.requestsFor("/ads/mobileGameAd2.xml"), 0);
}

// Shorter feeds than the layer expects, over the canned network (no sockets needed).
class ShortFeedTest : public PromotionTest {
  protected:
    // Swaps curl for canned answers. It must run before the test's first promotion() call, so that
    // the instance is built on the canned client. Answers may be added to web before or after,
    // because the client and the downloader share that object.
    void useCannedWeb() {
        engine::platform().http = std::make_unique<engine::CannedHttpClient>(web);
        engine::platform().makeDownloader = [this] {
            auto d = std::make_unique<engine::CannedDownloader>(web);
            downloader = d.get();
            // As in the base fixture, the caller owns the downloader and settle() watches it
            // through the raw pointer.
            return d;
        };
        // The next promotion() then builds a new instance with the hook above already in place.
        Promotion::destroyInstance();
        PromotionConfig::setFeedHost("http://feeds.test/");
    }
    // Shared, so the answers stay alive for as long as the fixture, the client or a downloader
    // still needs them.
    std::shared_ptr<engine::CannedWeb> web = std::make_shared<engine::CannedWeb>();
};

// Five names, three pictures and two links, grouped by tag instead of by entry. They are matched
// by position: the second link goes to name 1, names 2 to 4 get no link, and names 3 and 4 get no
// picture. A short feed is still a success, so downloadmoreapps is set.
TEST_F(ShortFeedTest, MoreGamesFeedWithFewLinksAndPicturesSkipsTheMissingOnes) {
    std::string feed;
    for (int i = 0; i < 5; ++i) feed += "<name>G" + std::to_string(i) + "</name>";
    for (int i = 0; i < 3; ++i) {
        const std::string url = "http://pics.test/" + std::to_string(i) + ".jpg";
        web->serve(url, "picture " + std::to_string(i));
        feed += "<image>" + url + "</image>";
    }
    feed += "<link>" + link(0) + "</link><link>" + link(1) + "</link>";
    web->serve("http://feeds.test/mobileGameAd2.xml", feed);
    useCannedWeb();
    engine::LogCapture logs;

    promotion().callforMoreApps();
    settle();

    EXPECT_EQ(store().getString("moregameName4", ""), "G4");
    EXPECT_EQ(store().getString("moregamelinkget1", ""), link(1));
    EXPECT_FALSE(has("moregamelinkget2"));
    EXPECT_EQ(filesIn(dir), (std::set<std::string>{"moregameName0.jpg", "moregameName1.jpg",
                                                   "moregameName2.jpg"}));
    // Slot 3 has a name but no picture, so no path may be stored for it.
    EXPECT_FALSE(has("ImagePathmoregameName3.jpg"));
    EXPECT_TRUE(store().getBool("downloadmoreapps", false));
    EXPECT_TRUE(logs.contains("5 names but 2 links"));
    EXPECT_TRUE(logs.contains("3 pictures for 11 slots"));
}

// Pictures don't depend on names: the landscape is saved as gameName1.jpg although the feed has no
// second name, and the missing name is logged and left unwritten.
TEST_F(ShortFeedTest, BigBannerWithOneNameStoresWhatIsThere) {
    web->serve("http://pics.test/p.jpg", "portrait");
    web->serve("http://pics.test/l.jpg", "landscape");
    web->serve("http://feeds.test/mobileGameAd.xml",
               "<name>Only</name><portrait>http://pics.test/p.jpg</portrait>"
               "<landscape>http://pics.test/l.jpg</landscape><link>" +
                   link(0) + "</link>");
    useCannedWeb();
    engine::LogCapture logs;

    promotion().callForLinks();
    settle();

    EXPECT_EQ(store().getString("gameName0", ""), "Only");
    EXPECT_FALSE(has("gameName1"));
    EXPECT_TRUE(logs.contains("\"gameName1\" is not written"));
    EXPECT_EQ(readFile(dir / "gameName0.jpg"), "portrait");
    EXPECT_EQ(readFile(dir / "gameName1.jpg"), "landscape");
    EXPECT_TRUE(store().getBool("downloadBigBanner", false));
}

// The limit counts entries from zero, so with 150 in the feed numbers 0 to 99 are stored and the
// last 50 are dropped. The check on both sides of the limit catches a shift by one.
TEST_F(ShortFeedTest, HugeFeedKeepsAHundredEntries) {
    std::string feed;
    for (int i = 0; i < 150; ++i)
        feed += "<name>G</name><image>http://pics.test/x.jpg</image><link>L</link>";
    web->serve("http://feeds.test/mobileGameAd2.xml", feed);
    useCannedWeb();
    engine::LogCapture logs;

    promotion().callforMoreApps();
    settle();

    EXPECT_TRUE(has("moregameName99"));
    EXPECT_FALSE(has("moregameName100"));
    EXPECT_TRUE(logs.contains("150 entries; only the first 100 are kept"));
}

// Both feeds answered, so both picture batches are in flight on the one downloader at once;
// the canned network delivers results in the order the downloads were asked for: the eleven
// more-games pictures, then the two big-banner ones.
struct TwoBatchCase {
    const char* name;
    // With -1 no loop index matches, so every picture of that batch is served.
    int missingMoreGames;  // slot whose picture is 404, or -1
    int missingBigBanner;  // 0 portrait, 1 landscape, or -1
    // The values both flags must have once all thirteen results are in, not after the first
    // failure.
    bool moreGamesFlag, bigBannerFlag;
    const char* errorMarker;  // nullptr: no error
};

class TwoBatches : public ShortFeedTest, public ::testing::WithParamInterface<TwoBatchCase> {};

// A success sets only its own batch's flag, while a failure clears both. The final flags therefore
// follow from the order of results, which the canned network keeps fixed.
TEST_P(TwoBatches, EachBatchHearsOfItsOwnFiles) {
    const TwoBatchCase& c = GetParam();
    std::string feed;
    for (int i = 0; i < 11; ++i) {
        const std::string url = "http://pics.test/m" + std::to_string(i) + ".jpg";
        if (i == c.missingMoreGames) {
            web->serve(url, "not here", 404);
        } else {
            web->serve(url, "more " + std::to_string(i));
        }
        feed += "<name>G" + std::to_string(i) + "</name><image>" + url + "</image><link>" +
                link(i) + "</link>";
    }
    web->serve("http://feeds.test/mobileGameAd2.xml", feed);
    const std::string banner[] = {"http://pics.test/p.jpg", "http://pics.test/l.jpg"};
    for (int i = 0; i < 2; ++i) {
        if (i == c.missingBigBanner) {
            // The body is there but the status is 404, so the client has to judge by the status
            // and must not save these bytes as a picture.
            web->serve(banner[i], "not here", 404);
        } else {
            web->serve(banner[i], "banner " + std::to_string(i));
        }
    }
    web->serve("http://feeds.test/mobileGameAd.xml",
               "<name>A</name><name>B</name><portrait>" + banner[0] + "</portrait><landscape>" +
                   banner[1] + "</landscape><link>" + link(0) + "</link>");
    useCannedWeb();
    engine::LogCapture logs;

    // The order of these two calls is part of the test. It puts the eleven more-games results
    // before the two banner ones, and the expected flags in the table hold only for that order.
    promotion().callforMoreApps();
    promotion().callForLinks();
    settle();

    // The flags follow the batch's own last callback: a more-games picture that arrives never
    // marks the big banner, and a failed more-games picture never speaks as the banner's.
    EXPECT_EQ(store().getBool("downloadmoreapps", !c.moreGamesFlag), c.moreGamesFlag);
    EXPECT_EQ(store().getBool("downloadBigBanner", !c.bigBannerFlag), c.bigBannerFlag);
    if (c.errorMarker) {
        EXPECT_TRUE(logs.contains(c.errorMarker)) << c.errorMarker;
    } else {
        EXPECT_FALSE(logs.contains("Error !!"));
    }
    // The marker of the batch that did not fail must be absent, and when no error is expected both
    // must be. A failure reported under the other batch's number is caught here.
    for (const char* marker : {"Set True False 0", "Set True False 3"}) {
        if (!c.errorMarker || std::string(marker) != c.errorMarker) {
            EXPECT_FALSE(logs.contains(marker)) << marker;
        }
    }
    // Every picture that was served is on disk, whatever the flags say.
    const std::set<std::string> files = filesIn(dir);
    // Only the missing slot may lack its file. A failure clears flags but must not delete pictures
    // that had already arrived or stop those still to come.
    for (int i = 0; i < 11; ++i)
        EXPECT_EQ(files.count("moregameName" + std::to_string(i) + ".jpg"),
                  i == c.missingMoreGames ? 0u : 1u);
    EXPECT_EQ(files.count("gameName0.jpg"), c.missingBigBanner == 0 ? 0u : 1u);
}

// Traced for BannerPortraitMissing: eleven pictures arrive and set the more-games flag, the
// portrait fails and clears both flags, then the landscape sets the banner's alone. That ends in
// false and true, although no more-games picture was missing.
INSTANTIATE_TEST_SUITE_P(
    Cases, TwoBatches,
    ::testing::Values(
        TwoBatchCase{"AllArrive", -1, -1, true, true, nullptr},
        // The first result of all fails; the more-games pictures after it set its flag again.
        TwoBatchCase{"FirstMoreGamesPictureMissing", 0, -1, true, true, "Set True False 3"},
        // The last more-games result fails (clearing both feeds); the banner's come after.
        TwoBatchCase{"LastMoreGamesPictureMissing", 10, -1, false, true, "Set True False 3"},
        // The banner's portrait fails, then its landscape arrives and sets its flag again.
        TwoBatchCase{"BannerPortraitMissing", -1, 0, false, true, "Set True False 0"},
        // The very last result fails: both feeds end cleared.
        TwoBatchCase{"BannerLandscapeMissingLast", -1, 1, false, false, "Set True False 0"}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace
