// The promotion feed client: fetches the more-games and big-banner feeds, stores their
// entries in the settings and downloads their pictures into the writable folder.
#pragma once

#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/net/Downloader.h"
#include "engine/net/HttpClient.h"

class Promotion {
  public:
    // The process-wide client, made on first use by getInstance() and kept for the whole run.
    static Promotion* s_instance;
    static Promotion* getInstance();
    // Frees the client so the next getInstance() starts empty (tests and fuzzing only).
    static void destroyInstance();

    // Requests the more-games feed unless its pictures are already here ("downloadmoreapps").
    void callforMoreApps();
    // Requests the big-banner feed unless its pictures are already here ("downloadBigBanner").
    void callForLinks();

    void onHttpRequestCompletedMoreApps(engine::HttpClient& client, engine::HttpResponse& response);
    void onHttpRequestCompletedBigBanner(engine::HttpClient& client,
                                         engine::HttpResponse& response);

    // The contents of every element "<" + tag ... ">" content "</" + tag, in document order.
    // Attributes after the tag name are skipped, and a longer name that begins with the tag
    // counts as the tag; contents are verbatim (no entity decoding, no trimming). Stops at
    // the first element that is not closed.
    static std::vector<std::string> getData(std::string_view text, std::string_view tag);

    // One download per URL into the writable folder under the matching file name (`tag` is
    // not used). Extra URLs or names without a partner are skipped.
    void downloadImageMoreAppFromUrl(const std::vector<std::string>& urls,
                                     const std::vector<std::string>& fileNames,
                                     const std::string& tag);
    void downloadImageFromUrlForNewClient(const std::vector<std::string>& urls,
                                          const std::vector<std::string>& fileNames,
                                          const std::string& tag);

    // The more-games layer shows this many slots.
    static constexpr int kMoreGamesSlots = 11;
    // A feed is a handful of games; past this many entries the rest is ignored so that a
    // garbage feed cannot turn into thousands of store writes.
    static constexpr std::size_t kMaxStoredEntries = 100;

  private:
    Promotion();

    void sendRequest(std::string_view feedPath,
                     void (Promotion::*handler)(engine::HttpClient&, engine::HttpResponse&));

    std::unique_ptr<engine::Downloader> downloader_;
    bool loggedNoFeedHost_ = false;

    std::vector<std::string> moreGamesNames_;
    std::vector<std::string> moreGamesImages_;
    std::vector<std::string> moreGamesLinks_;
    std::vector<std::string> moreGamesShowAd_;

    std::vector<std::string> bigBannerNames_;
    std::vector<std::string> bigBannerPortraits_;
    std::vector<std::string> bigBannerLandscapes_;
    std::vector<std::string> bigBannerLinks_;
    std::vector<std::string> bigBannerShowAd_;
};
