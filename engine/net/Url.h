// What the network layer agrees to fetch, and URLs made safe for a log line.
#pragma once

#include <string>
#include <string_view>

namespace engine::net {

// Whether `text` begins with `prefix` in any case of its letters; `prefix` is in lower case.
bool startsWithNoCase(std::string_view text, std::string_view prefix);

// "http://" or "https://" (any case) followed by a host, with no space or control character.
bool isFetchableUrl(std::string_view url);

// At most 200 characters, control characters shown as '?': URLs come from the network.
std::string printableUrl(std::string_view url);

}  // namespace engine::net
