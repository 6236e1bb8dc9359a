/*
 * Turns two tagged-text feeds into settings entries and picture files, which other code reads back
 * through the settings. For each feed a call checks its "already downloaded" flag, sendRequest()
 * fetches the text, a completion handler cuts it up with getData() and stores names and links, and
 * a download function records the picture paths and starts the tasks. A finished picture raises
 * the flag, which stops further requests for that feed. A failed picture in either batch lowers
 * both flags, so both feeds are asked for again on their next calls.
 */
#include "promotion/Promotion.h"

#include <algorithm>

#include "base/Settings.h"
#include "engine/assets/FileUtils.h"
#include "engine/core/Log.h"
#include "engine/net/Url.h"
#include "engine/platform/Platform.h"
#include "promotion/PromotionConfig.h"

Promotion* Promotion::s_instance = nullptr;

namespace {
constexpr int kConnectTimeoutSeconds = 4;
// The portrait and the landscape picture of the one big-banner entry that is used.
constexpr std::size_t kBigBannerPictures = 2;

// The body as text: it ends at the first zero byte, as a C string would.
std::string terminatedText(std::vector<char>& body) {
    // The added zero gives even an empty body a terminator to stop at. It is added to the
    // response's own buffer, which grows by one byte; the bytes "ab", zero, "cd" come back as
    // "ab".
    body.push_back('\0');
    return std::string(body.data());
}

// Slot 0 maps to "moregameName0.jpg". The names depend on the slot alone, so each new batch
// targets the same paths as the one before.
std::string moreGamesFileName(int i) {
    return "moregameName" + std::to_string(i) + ".jpg";
}
}  // namespace

Promotion* Promotion::getInstance() {
    if (!s_instance) s_instance = new Promotion();
    return s_instance;
}

void Promotion::destroyInstance() {
    delete s_instance;
    // Clearing the pointer lets a late response see that the client is gone, and lets
    // getInstance() make a new one.
    s_instance = nullptr;
}

// The downloader is taken from the platform once, so the platform must be set up before the first
// getInstance(). Both download functions test it for null and then do nothing.
Promotion::Promotion() : downloader_(engine::platform().makeDownloader()) {}

// Shared by both feeds: the member pointer says which completion handler receives the response.
void Promotion::sendRequest(std::string_view feedPath,
                            void (Promotion::*handler)(engine::HttpClient&,
                                                       engine::HttpResponse&)) {
    const std::string url = PromotionConfig::feedUrl(feedPath);
    // An empty address means no feed host is set. That is a normal way to run, so it is logged
    // once per client and not at each request.
    if (url.empty()) {
        if (!loggedNoFeedHost_)
            engine::logInfo(
                "PROMOTION: no feed host configured (--feed-host URL): the promotion "
                "feeds are not requested");
        loggedNoFeedHost_ = true;
        return;
    }
    engine::HttpClient& http = *engine::platform().http;
    // Our client takes the timeout when a request is sent, so it is set first.
    http.setTimeoutForConnect(kConnectTimeoutSeconds);
    // The callback holds the handler but not this object. It looks up s_instance when the response
    // arrives, so a client made after a reset would receive an answer to an earlier request.
    http.send({url, "Get Response",
               [handler](engine::HttpClient& client, engine::HttpResponse& response) {
                   // A response can outlive a client freed by a test.
                   if (s_instance) (s_instance->*handler)(client, response);
               }});
}

void Promotion::callforMoreApps() {
    engine::logDebug("11.1");
    if (!settings::downloadmoreapps()) {
        engine::logDebug("11.2");
        sendRequest(PromotionConfig::kMoreGamesFeed, &Promotion::onHttpRequestCompletedMoreApps);
    }
}

void Promotion::callForLinks() {
    if (!settings::downloadBigBanner())
        sendRequest(PromotionConfig::kBigBannerFeed, &Promotion::onHttpRequestCompletedBigBanner);
}

// Plain text search, not an XML parser. For "<name>A</name><name>B</name>" and tag "name", the
// opening is found at 0, its '>' at 5, the content starts at 6 and the closing at 7, giving "A";
// the search resumes at 7 and gives "B". An opening of the same tag inside an element is kept as
// part of its content.
std::vector<std::string> Promotion::getData(std::string_view text, std::string_view tag) {
    std::vector<std::string> found;
    const std::string opening = "<" + std::string(tag);
    const std::string closing = "</" + std::string(tag);
    std::size_t from = 0;
    for (;;) {
        const std::size_t open = text.find(opening, from);
        if (open == std::string_view::npos) break;
        const std::size_t gt = text.find('>', open + opening.size());
        if (gt == std::string_view::npos) break;
        const std::size_t start = gt + 1;
        const std::size_t close = text.find(closing, start);
        if (close == std::string_view::npos) break;
        found.emplace_back(text.substr(start, close - start));
        // Resuming at the closing tag is enough: it begins with "</", so it cannot match the
        // opening text of an ordinary tag name, and the search moves on past it.
        from = close;
    }
    return found;
}

void Promotion::onHttpRequestCompletedMoreApps(engine::HttpClient&,
                                               engine::HttpResponse& response) {
    engine::logDebug("p 1");
    const std::string body = terminatedText(response.body);
    engine::logDebug("p 2");
    // A failed request leaves the settings untouched, so entries from an earlier feed remain. A
    // failed picture is handled differently, see onPictureFailed().
    if (!response.succeeded) return;
    if (body.empty()) {
        engine::log("PROMOTION: the more-games feed %s is empty",
                    engine::net::printableUrl(response.url).c_str());
        return;
    }
    engine::logDebug("p 21");
    settings::setRulesloadMoreAppResponce(body);
    const std::string feed = settings::rulesloadMoreAppResponce();

    // The lists are filled independently and matched by position alone: the third name goes with
    // the third link and the third image, whatever element encloses them.
    moreGamesNames_ = getData(feed, "name");
    moreGamesImages_ = getData(feed, "image");
    moreGamesLinks_ = getData(feed, "link");
    moreGamesShowAd_ = getData(feed, "showAd");
    // Names, images and links must each have at least one element; "showAd" may be missing.
    // Nothing but the raw feed text has been stored at this point.
    if (moreGamesNames_.empty() || moreGamesImages_.empty() || moreGamesLinks_.empty()) {
        engine::log(
            "PROMOTION: the more-games feed %s has %zu names, %zu images and %zu links: "
            "nothing to show",
            engine::net::printableUrl(response.url).c_str(), moreGamesNames_.size(),
            moreGamesImages_.size(), moreGamesLinks_.size());
        return;
    }

    engine::logDebug("p 22");
    // The names decide how many entries are stored: 150 names store entries 0 to 99.
    std::size_t entries = moreGamesNames_.size();
    if (entries > kMaxStoredEntries) {
        engine::log("PROMOTION: the more-games feed has %zu entries; only the first %zu are kept",
                    entries, kMaxStoredEntries);
        entries = kMaxStoredEntries;
    }
    if (moreGamesLinks_.size() < entries)
        engine::log(
            "PROMOTION: the more-games feed has %zu names but %zu links: entries from %zu "
            "on get no link",
            moreGamesNames_.size(), moreGamesLinks_.size(), moreGamesLinks_.size());
    for (std::size_t n = 0; n < entries; ++n) {
        const int i = static_cast<int>(n);
        engine::logDebug("p 22 %d", i);
        settings::setMoregameName(i, moreGamesNames_[n]);
        if (n < moreGamesLinks_.size()) settings::setMoregamelinkget(i, moreGamesLinks_[n]);
        engine::logDebug("p 222 %d", i);
    }

    engine::logDebug("p 23");
    // Pictures are counted apart from the names and limited by the slots: 14 images give 11
    // downloads, 8 images fill slots 0 to 7.
    const std::size_t pictures = std::min<std::size_t>(moreGamesImages_.size(), kMoreGamesSlots);
    if (pictures < kMoreGamesSlots)
        engine::log(
            "PROMOTION: the more-games feed has %zu pictures for %d slots: the other "
            "slots get none",
            pictures, kMoreGamesSlots);
    std::vector<std::string> urls(moreGamesImages_.begin(), moreGamesImages_.begin() + pictures);
    std::vector<std::string> fileNames;
    for (std::size_t n = 0; n < pictures; ++n)
        fileNames.push_back(moreGamesFileName(static_cast<int>(n)));
    // Lowered before the tasks start, so that a true value afterwards comes from a finished
    // download. The order matters: lowering it later could wipe out a success already reported.
    settings::setDownloadmoreapps(false);
    engine::logDebug("Set True False 1");
    downloadImageMoreAppFromUrl(urls, fileNames, "moreappsimages");
}

void Promotion::onHttpRequestCompletedBigBanner(engine::HttpClient&,
                                                engine::HttpResponse& response) {
    const std::string body = terminatedText(response.body);
    if (!response.succeeded) return;
    if (body.empty()) {
        engine::log("PROMOTION: the big-banner feed %s is empty",
                    engine::net::printableUrl(response.url).c_str());
        return;
    }
    settings::setRulesloadBiggerBannerResponce(body);
    const std::string feed = settings::rulesloadBiggerBannerResponce();

    bigBannerNames_ = getData(feed, "name");
    bigBannerPortraits_ = getData(feed, "portrait");
    bigBannerLandscapes_ = getData(feed, "landscape");
    bigBannerLinks_ = getData(feed, "link");
    bigBannerShowAd_ = getData(feed, "showAd");
    if (bigBannerNames_.empty() || bigBannerPortraits_.empty() || bigBannerLandscapes_.empty() ||
        bigBannerLinks_.empty()) {
        engine::log(
            "PROMOTION: the big-banner feed %s has %zu names, %zu portraits, %zu "
            "landscapes and %zu links: nothing to show",
            engine::net::printableUrl(response.url).c_str(), bigBannerNames_.size(),
            bigBannerPortraits_.size(), bigBannerLandscapes_.size(), bigBannerLinks_.size());
        return;
    }

    // Up to two names are stored, but the link and both pictures come from the first entry.
    settings::setGameName(0, bigBannerNames_[0]);
    if (bigBannerNames_.size() > 1) {
        settings::setGameName(1, bigBannerNames_[1]);
    } else {
        engine::log("PROMOTION: the big-banner feed has one name: \"gameName1\" is not written");
    }
    settings::setBiggBannerlinkget0(bigBannerLinks_[0]);

    settings::setDownloadBigBanner(false);
    // File and slot 0 hold the portrait, file and slot 1 the landscape. The order of the two lists
    // decides this pairing.
    downloadImageFromUrlForNewClient({bigBannerPortraits_[0], bigBannerLandscapes_[0]},
                                     {"gameName0.jpg", "gameName1.jpg"}, "portrait1");
}

namespace {
// Shared by both batches: one failed picture of either kind resets both stored feeds to the text
// "NULL" and both flags to false. The marker only tells the log which batch failed.
void onPictureFailed(const char* batchMarker) {
    engine::logDebug("Error !!");
    settings::setRulesloadBiggerBannerResponce("NULL");
    settings::setDownloadBigBanner(false);
    settings::setRulesloadMoreAppResponce("NULL");
    settings::setDownloadmoreapps(false);
    engine::logDebug("%s", batchMarker);
}
}  // namespace

void Promotion::downloadImageMoreAppFromUrl(const std::vector<std::string>& urls,
                                            const std::vector<std::string>& fileNames,
                                            const std::string&) {
    if (!downloader_) return;
    settings::setLaodingImages(true);
    const std::string folder = engine::FileUtils::instance().writablePath();
    // The batch's own pair: a big-banner batch in flight at the same time keeps its own.
    auto callbacks = std::make_shared<engine::Downloader::Callbacks>();
    // The callbacks capture nothing and write only to the settings, so they still work if this
    // client is freed while a download is running.
    callbacks->onSuccess = [](const engine::DownloadTask& task) {
        engine::logDebug("d 8");
        engine::logDebug("Set True");
        settings::setDownloadmoreapps(true);
        engine::logDebug("fName : %s", task.storagePath.c_str());
        for (int slot = 0; slot < kMoreGamesSlots; ++slot)
            settings::setDownloadCompleteMoregameName(slot, true);
        settings::setInternetoff(true);
    };
    callbacks->onError = [](const engine::DownloadTask&, engine::DownloadError,
                            const std::string&) { onPictureFailed("Set True False 3"); };
    const std::size_t count = std::min(urls.size(), fileNames.size());
    for (std::size_t n = 0; n < count; ++n) {
        const int i = static_cast<int>(n);
        const std::string path = folder + fileNames[n];
        // The slot's flag and path are written before its task is created, so this reset cannot
        // overwrite what that task's own callback reports.
        settings::setDownloadCompleteMoregameName(i, false);
        settings::setImagePathMoregameName(i, path);
        engine::logDebug("dd :: url : %s  , namne : %s%s",
                         engine::net::printableUrl(urls[n]).c_str(), folder.c_str(),
                         fileNames[n].c_str());
        downloader_->createDownloadFileTask(urls[n], path, "", callbacks);
    }
}

void Promotion::downloadImageFromUrlForNewClient(const std::vector<std::string>& urls,
                                                 const std::vector<std::string>& fileNames,
                                                 const std::string&) {
    if (!downloader_) return;
    settings::setLaodingImages(true);
    const std::string folder = engine::FileUtils::instance().writablePath();
    // One callbacks object serves both pictures of the batch, and each task is handed the shared
    // pointer because this function returns before slow downloads end.
    auto callbacks = std::make_shared<engine::Downloader::Callbacks>();
    callbacks->onSuccess = [](const engine::DownloadTask&) {
        engine::logDebug("d 8");
        for (std::size_t slot = 0; slot < kBigBannerPictures; ++slot)
            settings::setDownloadComplete1GameName(static_cast<int>(slot), true);
        settings::setInternetoff(true);
        settings::setDownloadBigBanner(true);
    };
    callbacks->onError = [](const engine::DownloadTask&, engine::DownloadError,
                            const std::string&) { onPictureFailed("Set True False 0"); };
    const std::size_t count = std::min(urls.size(), fileNames.size());
    for (std::size_t n = 0; n < count; ++n) {
        const int i = static_cast<int>(n);
        const std::string path = folder + fileNames[n];
        settings::setDownloadComplete1GameName(i, false);
        settings::setImagePathGameName(i, path);
        downloader_->createDownloadFileTask(urls[n], path, "", callbacks);
    }
}
