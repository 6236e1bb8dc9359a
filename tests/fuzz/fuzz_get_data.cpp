// Feeds arbitrary text to the feed-field reader. The first byte picks the tag (or, past the
// known ones, says how many following bytes make up a tag of the input's own).
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string_view>

#include "promotion/Promotion.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (size == 0) return 0;
    static constexpr std::string_view kTags[] = {"name",     "image",     "link", "showAd",
                                                 "portrait", "landscape", ""};
    constexpr std::size_t kKnown = sizeof kTags / sizeof kTags[0];
    std::string_view input(reinterpret_cast<const char*>(data) + 1, size - 1);
    std::string_view tag;
    if (data[0] < kKnown) {
        tag = kTags[data[0]];
    } else {
        const std::size_t n = std::min<std::size_t>(data[0] % 8, input.size());
        tag = input.substr(0, n);
        input.remove_prefix(n);
    }

    const auto found = Promotion::getData(input, tag);
    // Every content is a distinct stretch of the text, so together they cannot outgrow it.
    std::size_t total = 0;
    for (const auto& f : found) {
        if (input.find(f) == std::string_view::npos) std::abort();
        total += f.size();
    }
    if (total > input.size()) std::abort();
    return 0;
}
