// The case-blind prefix test every URL check shares: schemes and hosts in any case, nothing
// more than the prefix's own letters folded.
#include "engine/net/Url.h"

#include <gtest/gtest.h>

namespace {

struct PrefixCase {
    const char* text;
    const char* prefix;
    bool starts;
};

TEST(StartsWithNoCase, FoldsTheTextsLettersOnly) {
    const PrefixCase cases[] = {
        {"http://a.example", "http://", true},
        {"HTTP://A.EXAMPLE", "http://", true},
        {"hTtPs://a", "https://", true},
        {"FILE://LOCALHOST/page", "file://", true},
        {"market://details?id=x", "market://", true},
        {"anything", "", true},
        {"", "", true},
        {"http:/", "http://", false},  // shorter than the prefix
        {"", "h", false},
        {"xhttp://a", "http://", false},   // not at the start
        {"http:\\\\a", "http://", false},  // punctuation is not folded
        {"https://a", "http://", false},
    };
    for (const PrefixCase& c : cases)
        EXPECT_EQ(engine::net::startsWithNoCase(c.text, c.prefix), c.starts)
            << '"' << c.text << "\" with \"" << c.prefix << '"';
}

}  // namespace
