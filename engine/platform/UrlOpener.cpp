#include "engine/platform/UrlOpener.h"

#include <cctype>

#include "engine/core/Log.h"
#include "engine/core/Trace.h"

namespace engine {

bool UrlOpener::isAllowedScheme(std::string_view url) {
    const auto colon = url.find(':');
    if (colon == std::string_view::npos) return false;
    std::string scheme;
    for (char c : url.substr(0, colon))
        scheme += static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return scheme == "http" || scheme == "https" || scheme == "market";
}

bool UrlOpener::open(std::string_view url) {
    trace::emit("url", {{"url", url}});
    if (!isAllowedScheme(url)) {
        log("URL: refused to open \"%.*s\": only http, https and market links are opened",
            static_cast<int>(url.size()), url.data());
        return false;
    }
    return openAllowed(std::string(url));
}

}  // namespace engine
