// The command line: the window's options and the log's, alone and together, and what a
// mistake says.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "app/CommandLine.h"

namespace {

struct Flags {
    bool verbose, adPlaceholders, stretch;
};

struct ParseCase {
    std::vector<std::string> args;
    Flags expected;
};

class ParsesFlags : public ::testing::TestWithParam<ParseCase> {};

TEST_P(ParsesFlags, AsGiven) {
    std::string error;
    const auto c = CommandLine::parse(GetParam().args, error);
    ASSERT_TRUE(c) << error;
    EXPECT_EQ(c->verbose, GetParam().expected.verbose);
    EXPECT_EQ(c->adPlaceholders, GetParam().expected.adPlaceholders);
    EXPECT_EQ(c->stretch, GetParam().expected.stretch);
}

INSTANTIATE_TEST_SUITE_P(Cases, ParsesFlags,
                         ::testing::Values(ParseCase{{}, {false, false, false}},
                                           ParseCase{{"--verbose"}, {true, false, false}},
                                           ParseCase{{"--ad-placeholders"}, {false, true, false}},
                                           ParseCase{{"--stretch"}, {false, false, true}},
                                           ParseCase{{"--stretch", "--privacy-url",
                                                      "https://example.com/p.html", "--verbose",
                                                      "--ad-placeholders"},
                                                     {true, true, true}}));

TEST(CommandLine, APrivacyAddressIsKeptAndAMissingValueOrUnknownFlagIsNamed) {
    std::string error;
    const auto c = CommandLine::parse({"--privacy-url", "https://example.com/p.html"}, error);
    ASSERT_TRUE(c);
    EXPECT_EQ(c->privacyUrl, "https://example.com/p.html");

    EXPECT_FALSE(CommandLine::parse({"--privacy-url"}, error));
    EXPECT_EQ(error, "--privacy-url needs a value");
    EXPECT_FALSE(CommandLine::parse({"--strech"}, error));
    EXPECT_EQ(error, "unknown argument \"--strech\"");
}

TEST(CommandLine, TheHelpNamesEveryWindowOption) {
    const std::string usage = CommandLine::usage();
    for (const char* option : {"--ad-placeholders", "--stretch", "--verbose", "--privacy-url"})
        EXPECT_NE(usage.find(option), std::string::npos) << option;
}

}  // namespace
