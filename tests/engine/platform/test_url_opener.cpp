/*
 * Runs links through the public open() of a test opener and compares three things that must agree:
 * the returned value, whether the link reached openAllowed, and whether a refusal was logged.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/Log.h"
#include "engine/platform/UrlOpener.h"

namespace {

// Stands in for the system's opener: it records each URL that passed the checks in open() and
// launches nothing.
class Opened final : public engine::UrlOpener {
  public:
    std::vector<std::string> urls;

  protected:
    bool openAllowed(const std::string& url) override {
        urls.push_back(url);
        return true;
    }
};

struct Case {
    const char* url;
    bool opened;
};

class UrlSchemes : public ::testing::TestWithParam<Case> {};

TEST_P(UrlSchemes, OnlyWebAndStoreLinksReachTheSystem) {
    engine::LogCapture log;
    Opened opener;
    EXPECT_EQ(opener.open(GetParam().url), GetParam().opened);
    // A refused link must never reach openAllowed, and an accepted one must reach it exactly once.
    EXPECT_EQ(opener.urls.size(), GetParam().opened ? 1u : 0u);
    EXPECT_EQ(log.contains("refused"), !GetParam().opened);
}

// The last case shows that bytes above 0x7f and percent escapes are accepted, while 0x7f itself,
// spaces and lower control bytes are refused.
INSTANTIATE_TEST_SUITE_P(
    Links, UrlSchemes,
    ::testing::Values(
        Case{"https://example.org/game", true}, Case{"http://example.org", true},
        Case{"market://details?id=com.tamblor.brightkeep", true}, Case{"HTTPS://EXAMPLE.ORG", true},
        Case{"javascript:alert(1)", false}, Case{"file:///etc/passwd", false},
        Case{"intent://x#Intent;end", false}, Case{"; rm -rf /", false}, Case{"", false},
        Case{"example.org/no-scheme", false},
        // Whitespace and control bytes: refused as the downloader refuses them.
        Case{"https://example.org/a b", false}, Case{"https://example.org/\n--new-window", false},
        Case{"market://details?id=x\r\n", false}, Case{"https://example.org/\t", false},
        Case{"http://example.org/\x7f", false}, Case{"https://example.org/\x01", false},
        Case{"https://example.org/caf\xc3\xa9?q=%20", true}));

}  // namespace
