// Where the promotion feeds and the privacy page are fetched from: run settings (the command
// line's --feed-host and --privacy-url), not stored.
#pragma once

#include <string>
#include <string_view>

class PromotionConfig {
  public:
    static constexpr std::string_view kMoreGamesFeed = "mobileGameAd2.xml";
    static constexpr std::string_view kBigBannerFeed = "mobileGameAd.xml";
    static constexpr std::string_view kPrivacyPage = "privacy-mobile.html";
    // The page bundled with the game, an asset name: what the game stores, where, and that
    // no identifier is sent. Shown unless the maker's own page is given.
    static constexpr std::string_view kBundledPrivacyPage = "privecypolicy/privacy.html";

    // An http or https base address; "/" is added when missing. The default is empty: no
    // feed host configured, so no feed is ever requested. Anything else (another scheme, a
    // query or fragment) is refused with a log line and the setting stays as it was.
    static bool setFeedHost(std::string_view url);
    static const std::string& feedHost();
    // The feed host + `path`, or empty when no host is configured.
    static std::string feedUrl(std::string_view path);

    // The whole address of the privacy page: http or https, else refused with a log line.
    static bool setPrivacyUrl(std::string_view url);
    // The address set, else the bundled page as a file URL (empty, with a log line, when the
    // asset folder lacks it).
    static std::string privacyUrl();

    // Back to the defaults (tests).
    static void reset();
};
