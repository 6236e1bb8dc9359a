// The command line: the window's options and the log's, alone and together, and what a
// mistake says.
#include <gtest/gtest.h>

#include <optional>
#include <regex>
#include <string>
#include <vector>

#include "app/CommandLine.h"

namespace {

struct Flags {
    // Filled by position, so {false, true, false} expects ad placeholders alone.
    bool verbose, adPlaceholders, stretch;
};

// The arguments come without the program's name: the empty list stands for a start with no
// options.
struct ParseCase {
    std::vector<std::string> args;
    Flags expected;
};

class ParsesFlags : public ::testing::TestWithParam<ParseCase> {};

TEST_P(ParsesFlags, AsGiven) {
    std::string error;
    const auto c = CommandLine::parse(GetParam().args, error);
    // An assertion and not an expectation, because the lines below dereference the result; on
    // failure it prints the parser's own message.
    ASSERT_TRUE(c) << error;
    EXPECT_EQ(c->verbose, GetParam().expected.verbose);
    EXPECT_EQ(c->adPlaceholders, GetParam().expected.adPlaceholders);
    EXPECT_EQ(c->stretch, GetParam().expected.stretch);
}

// Each switch is tried alone, which also shows that it leaves the other two off. The last row puts
// an option with a value among them, to show that the value is used up and the switches after it
// are still read.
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
    // The misspelling is intended. The same string still holds the previous message, so the exact
    // comparison also shows that a new failure replaces the old text instead of adding to it.
    EXPECT_FALSE(CommandLine::parse({"--strech"}, error));
    EXPECT_EQ(error, "unknown argument \"--strech\"");
}

// The error is the whole message, compared exactly, so rewording it in the parser means changing
// the rows below.
struct ValueCase {
    std::vector<std::string> args;
    const char* error;
};

class OptionAsValue : public ::testing::TestWithParam<ValueCase> {};

// An option where a value belongs is a value forgotten: the error names both.
TEST_P(OptionAsValue, IsRefusedNamingBoth) {
    std::string error;
    EXPECT_FALSE(CommandLine::parse(GetParam().args, error));
    EXPECT_EQ(error, GetParam().error);
}

// In the first row --data must not take "--seconds" as its folder and leave "5" over. The last row
// shows that a short option with a single dash is refused as a value too.
INSTANTIATE_TEST_SUITE_P(
    Cases, OptionAsValue,
    ::testing::Values(
        ValueCase{{"--data", "--seconds", "5"}, "--data needs a value, not the option --seconds"},
        ValueCase{{"--script", "--trace", "t.jsonl"},
                  "--script needs a value, not the option --trace"},
        ValueCase{{"--trace", "--headless"}, "--trace needs a value, not the option --headless"},
        ValueCase{{"--seconds", "--help"}, "--seconds needs a value, not the option --help"},
        ValueCase{{"--assets", "-h"}, "--assets needs a value, not the option -h"}));

TEST(CommandLine, AValueThatOnlyLooksLikeAnOptionIsKept) {
    std::string error;
    // The leading "./" makes the first value a path, so a folder named like an option can still be
    // given. The later --seconds is read as the real option, and its 0 counts as a value, not as a
    // missing one.
    const auto c = CommandLine::parse({"--data", "./--seconds", "--seconds", "0"}, error);
    ASSERT_TRUE(c) << error;
    EXPECT_EQ(c->data, "./--seconds");
    EXPECT_EQ(c->seconds, 0.0);
}

TEST(CommandLine, TheHelpNamesEveryWindowOption) {
    const std::string usage = CommandLine::usage();
    for (const char* option :
         {"--ad-placeholders", "--stretch", "--verbose", "--record", "--privacy-url", "--feed-host",
          "--data", "--assets", "--trace", "--no-guidance"})
        EXPECT_NE(usage.find(option), std::string::npos) << option;
}

// And the other way round: every option the help names is one the program takes, as a switch
// or with a value, so the help never offers what was removed or renamed.
TEST(CommandLine, EveryOptionTheHelpNamesIsTaken) {
    const std::string usage = CommandLine::usage();
    // Group 2 is the option and group 3 a word in capitals one space after it, which marks a
    // value. Text such as " --seconds N" gives "--seconds" with a value; an option followed by a
    // comma, two spaces or small letters counts as a switch.
    const std::regex option(R"((^|[ ,])(--[a-z][a-z-]*)( [A-Z]+)?)");
    int named = 0;
    for (auto it = std::sregex_iterator(usage.begin(), usage.end(), option);
         it != std::sregex_iterator(); ++it) {
        const std::string name = (*it)[2];
        const bool takesValue = (*it)[3].matched;
        std::vector<std::string> args{name};
        // --seconds needs a number, while "x" must do for the rest. A new option that checks its
        // value needs a sample of its own here.
        if (takesValue) args.push_back(name == "--seconds" ? "5" : "x");
        std::string error;
        EXPECT_TRUE(CommandLine::parse(args, error)) << name << ": " << error;
        if (takesValue) {
            // Tried bare as well: an option shown with a value must not pass as a switch.
            EXPECT_FALSE(CommandLine::parse({name}, error)) << name << " without its value";
        }
        ++named;
    }
    // If the help's layout changed and the pattern matched nothing, the loop would check nothing
    // and pass. This floor turns that into a failure.
    EXPECT_GE(named, 20) << "the help's options were not found in it:\n" << usage;
}

struct FamilyCase {
    std::vector<std::string> args;
    // Three states each: true for the switch, false for its "no" form, and nullopt when neither
    // was given.
    std::optional<bool> gate, ask, guidance;
};

class ParsesFamilySwitches : public ::testing::TestWithParam<FamilyCase> {};

// Unset stays unset, so the program's top can tell "not said" from "said off".
TEST_P(ParsesFamilySwitches, AsGivenTheLastOneWinning) {
    std::string error;
    const auto c = CommandLine::parse(GetParam().args, error);
    ASSERT_TRUE(c) << error;
    // Comparing optionals checks presence as well as value, so an unset switch does not pass for
    // one set to false.
    EXPECT_EQ(c->parentalGate, GetParam().gate);
    EXPECT_EQ(c->askBeforeLeaving, GetParam().ask);
    EXPECT_EQ(c->guidance, GetParam().guidance);
}

// Each form is tried alone with the other two settings expected unset. The last row gives both
// gate forms, and the later one wins with false, while guidance and asking keep their own answers.
INSTANTIATE_TEST_SUITE_P(
    Cases, ParsesFamilySwitches,
    ::testing::Values(FamilyCase{{}, std::nullopt, std::nullopt, std::nullopt},
                      FamilyCase{{"--parental-gate"}, true, std::nullopt, std::nullopt},
                      FamilyCase{{"--no-parental-gate"}, false, std::nullopt, std::nullopt},
                      FamilyCase{{"--ask-before-leaving"}, std::nullopt, true, std::nullopt},
                      FamilyCase{{"--no-ask-before-leaving"}, std::nullopt, false, std::nullopt},
                      FamilyCase{{"--guidance"}, std::nullopt, std::nullopt, true},
                      FamilyCase{{"--no-guidance"}, std::nullopt, std::nullopt, false},
                      FamilyCase{{"--parental-gate", "--no-parental-gate", "--guidance",
                                  "--no-ask-before-leaving"},
                                 false,
                                 false,
                                 true}));

// The search is for a substring, yet the "no" form cannot stand in for the plain one:
// "--no-guidance" has a single dash before "guidance", so "--guidance" is not found inside it.
TEST(CommandLine, TheHelpNamesEveryFamilySwitch) {
    const std::string usage = CommandLine::usage();
    for (const char* option : {"--parental-gate", "--no-parental-gate", "--ask-before-leaving",
                               "--no-ask-before-leaving", "--guidance", "--no-guidance"})
        EXPECT_NE(usage.find(option), std::string::npos) << option;
}

}  // namespace
