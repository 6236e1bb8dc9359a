/*
 * Decides by scheme, host and characters whether a URL may be fetched, and prepares URLs for
 * printing in logs.
 */
#include "engine/net/Url.h"

#include <cctype>

namespace engine::net {

bool startsWithNoCase(std::string_view text, std::string_view prefix) {
    if (text.size() < prefix.size()) return false;
    for (std::size_t i = 0; i < prefix.size(); ++i)
        if (std::tolower(static_cast<unsigned char>(text[i])) != prefix[i]) return false;
    return true;
}

bool isFetchableUrl(std::string_view url) {
    std::size_t rest;
    if (startsWithNoCase(url, "http://")) {
        rest = 7;
    } else if (startsWithNoCase(url, "https://")) {
        rest = 8;
    } else {
        return false;
    }
    if (url.size() <= rest || url[rest] == '/') return false;
    // Without the unsigned cast, bytes from 0x80 up could be negative and be refused as control
    // characters.
    for (char c : url)
        if (static_cast<unsigned char>(c) <= 0x20 || c == 0x7f) return false;
    return true;
}

std::string printableUrl(std::string_view url) {
    constexpr std::size_t kMax = 200;
    std::string out;
    for (char c : url.substr(0, kMax))
        out += (static_cast<unsigned char>(c) < 0x20 || c == 0x7f) ? '?' : c;
    // The dots come on top of the 200 bytes kept.
    if (url.size() > kMax) out += "...";
    return out;
}

}  // namespace engine::net
