/*
 * Holds the two addresses for the run in a single static Values object. The setters check an
 * address before storing it, so a refused one changes nothing; the getters build the final address
 * at each call, and privacyUrl() falls back to the bundled page when none was set.
 */
#include "promotion/PromotionConfig.h"

#include <filesystem>

#include "engine/assets/FileUtils.h"
#include "engine/core/Log.h"
#include "engine/net/Url.h"
#include "engine/platform/WebView.h"

namespace {
struct Values {
    std::string feedHost;
    std::string privacyUrl;  // empty: the bundled page
};
// Built on first use, so it is ready even when called while other statics are being initialised.
Values& values() {
    static Values v;
    return v;
}

// A base address gets paths appended, so it cannot carry a query or fragment.
bool acceptable(std::string_view url, const char* what, bool isBase) {
    // With a base ending in "?a=1", an appended file name would become part of the query instead
    // of the path.
    const bool plain = !isBase || url.find_first_of("?#") == std::string_view::npos;
    if (engine::net::isFetchableUrl(url) && plain) return true;
    engine::log("PROMOTION: refused %s \"%s\": an http or https address is needed", what,
                engine::net::printableUrl(url).c_str());
    return false;
}
}  // namespace

bool PromotionConfig::setFeedHost(std::string_view url) {
    if (url.empty()) {
        values().feedHost.clear();
        return true;
    }
    if (!acceptable(url, "feed host", true)) return false;
    values().feedHost = std::string(url);
    // The empty case has already returned, so back() has a character to read. feedUrl() relies on
    // this slash, as it joins the two parts directly.
    if (values().feedHost.back() != '/') values().feedHost += '/';
    return true;
}

const std::string& PromotionConfig::feedHost() {
    return values().feedHost;
}

std::string PromotionConfig::feedUrl(std::string_view path) {
    if (values().feedHost.empty()) return {};
    return values().feedHost + std::string(path);
}

bool PromotionConfig::setPrivacyUrl(std::string_view url) {
    if (!acceptable(url, "privacy page", false)) return false;
    values().privacyUrl = std::string(url);
    return true;
}

std::string PromotionConfig::privacyUrl() {
    if (!values().privacyUrl.empty()) return values().privacyUrl;
    // The error code form makes absolute() report failure through ec instead of throwing.
    std::error_code ec;
    const std::string page = engine::FileUtils::instance().fullPath(kBundledPrivacyPage);
    const std::filesystem::path file =
        page.empty() ? std::filesystem::path() : std::filesystem::absolute(page, ec);
    if (page.empty() || ec) {
        engine::log("PROMOTION: the bundled privacy page %s is missing from the asset folder",
                    std::string(kBundledPrivacyPage).c_str());
        return {};
    }
    return engine::WebView::fileUrlOf(file.lexically_normal().string());
}

void PromotionConfig::reset() {
    values() = Values{};
}
