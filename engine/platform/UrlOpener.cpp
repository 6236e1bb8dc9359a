/*
 * Filters links before the backend sees them and rewrites market links for browsers. open traces
 * the link as given, then checks its scheme and its bytes, and calls openAllowed only when both
 * pass.
 */
#include "engine/platform/UrlOpener.h"

#include <cctype>

#include "engine/core/Log.h"
#include "engine/core/Trace.h"
#include "engine/net/Url.h"

namespace engine {

bool UrlOpener::isAllowedScheme(std::string_view url) {
    const auto colon = url.find(':');
    if (colon == std::string_view::npos) return false;
    std::string scheme;
    // Lower-casing lets "HTTPS:" pass; the cast is needed because tolower is undefined for
    // negative char values.
    for (char c : url.substr(0, colon))
        scheme += static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return scheme == "http" || scheme == "https" || scheme == "market";
}

bool UrlOpener::hasUnsafeByte(std::string_view url) {
    for (char c : url)
        if (static_cast<unsigned char>(c) <= 0x20 || c == 0x7f) return true;
    return false;
}

std::string UrlOpener::browserUrl(std::string_view url) {
    constexpr std::string_view market = "market://";
    constexpr std::string_view store = "https://play.google.com/store/";
    if (!net::startsWithNoCase(url, market)) return std::string(url);
    const std::string_view rest = url.substr(market.size());
    if (net::startsWithNoCase(rest, "details"))
        return std::string(store) + "apps/" + std::string(rest);
    return std::string(store) + std::string(rest);
}

bool UrlOpener::open(std::string_view url) {
    trace::emit("url", {{"url", url}});
    const std::string shown = net::printableUrl(url);
    if (!isAllowedScheme(url)) {
        log("URL: refused to open \"%s\": only http, https and market links are opened",
            shown.c_str());
        return false;
    }
    // A browser would read a space or a line break as the end of the link, or worse.
    if (hasUnsafeByte(url)) {
        log("URL: refused to open \"%s\": it holds a space or a control character", shown.c_str());
        return false;
    }
    return openAllowed(std::string(url));
}

}  // namespace engine
