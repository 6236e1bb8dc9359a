// Links go to the browser as one argument of a program started without a shell; store links
// become the store's web page; the web view shows its page the same way.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "DesktopFixture.h"
#include "engine/core/Log.h"
#include "engine/desktop/DesktopUrlOpener.h"
#include "engine/platform/Platform.h"

using engine::LogCapture;
using engine::desktop::DesktopUrlOpener;

namespace {

// Gives DesktopUrlOpener a small shell script to start in place of a browser. The script writes
// its argument count and then its arguments, one a line, to args.txt beside itself, replacing what
// an earlier run left; arguments() reads that back.
class UrlOpening : public test::DesktopTest {
  protected:
    void SetUp() override {
        DesktopTest::SetUp();
        program_ = (dir() / "fake-open").string();
        // The temporary stream closes at the end of this statement, before the program is started;
        // Linux refuses to execute a file that is still open for writing.
        std::ofstream(program_)
            << "#!/bin/sh\nprintf '%s\\n' \"$#\" \"$@\" > \"$(dirname \"$0\")/args.txt\"\n";
        std::filesystem::permissions(program_, std::filesystem::perms::owner_all);
    }
    // The argument count, then each argument, as the program saw them; empty if it never ran.
    std::vector<std::string> arguments() const {
        std::ifstream in(dir() / "args.txt");
        std::vector<std::string> lines;
        for (std::string line; std::getline(in, line);) lines.push_back(line);
        return lines;
    }
    std::string program_;
};

struct LinkCase {
    const char* url;
    const char* opened;
};
// GoogleTest finds this by argument-dependent lookup and shows the link in its output instead of
// the struct's raw bytes.
void PrintTo(const LinkCase& c, std::ostream* os) {
    *os << c.url;
}

class Links : public UrlOpening, public ::testing::WithParamInterface<LinkCase> {};

TEST_P(Links, OpenAsOneArgument) {
    DesktopUrlOpener opener(program_);
    ASSERT_TRUE(opener.open(GetParam().url));
    // The program runs in its own process, so args.txt is complete only once it has been waited
    // for.
    opener.waitForChildren();
    // The count of 1 and the expected text show that characters such as ; and $ reached the
    // program literally, with nothing split or expanded.
    EXPECT_EQ(arguments(), (std::vector<std::string>{"1", GetParam().opened}));
    EXPECT_FALSE(std::filesystem::exists(dir() / "pwned"));
}

// Web links pass through unchanged. Store links match whatever the case of their scheme and keep
// their query; details goes under store/apps, search directly under store.
INSTANTIATE_TEST_SUITE_P(
    Cases, Links,
    ::testing::Values(
        LinkCase{"https://example.com/page?a=1&b=2", "https://example.com/page?a=1&b=2"},
        LinkCase{"http://example.com/x;touch${IFS}pwned;$(touch${IFS}pwned)`touch${IFS}pwned`'q'",
                 "http://example.com/x;touch${IFS}pwned;$(touch${IFS}pwned)`touch${IFS}pwned`'q'"},
        LinkCase{"market://details?id=com.tamblor.brightkeep",
                 "https://play.google.com/store/apps/details?id=com.tamblor.brightkeep"},
        LinkCase{"MARKET://details?id=x.y", "https://play.google.com/store/apps/details?id=x.y"},
        LinkCase{"market://search?q=kids", "https://play.google.com/store/search?q=kids"}));

TEST_F(UrlOpening, OtherSchemesAreRefusedWithoutStartingAnything) {
    DesktopUrlOpener opener(program_);
    LogCapture logs;
    EXPECT_FALSE(opener.open("file:///etc/passwd"));
    EXPECT_FALSE(opener.open("javascript:alert(1)"));
    // Spaces and line breaks would split the link for whatever the browser hands it to.
    EXPECT_FALSE(opener.open("http://example.com/x;touch pwned;$(touch pwned) `touch pwned`"));
    EXPECT_FALSE(opener.open("https://example.com/\n--new-window"));
    // Waiting even here means that a program started by mistake would have written args.txt before
    // the check.
    opener.waitForChildren();
    EXPECT_TRUE(arguments().empty());
    EXPECT_EQ(logs.lines().size(), 4u);
    EXPECT_FALSE(std::filesystem::exists(dir() / "pwned"));
}

TEST_F(UrlOpening, AMissingBrowserProgramIsOneLogLine) {
    const std::string missing = (dir() / "no-such-program").string();
    DesktopUrlOpener opener(missing);
    LogCapture logs;
    // The failed start has to be known before open() returns, because its result reports it.
    EXPECT_FALSE(opener.open("https://example.com/"));
    ASSERT_EQ(logs.lines().size(), 1u);
    EXPECT_TRUE(logs.contains(missing));
}

TEST_F(UrlOpening, TheWebViewShowsItsPageInTheBrowserAndClosesHarmlessly) {
    auto opener = std::make_unique<DesktopUrlOpener>(program_);
    // platform() takes ownership on the next line, so this pointer is kept for waiting; it stays
    // valid while that opener remains installed.
    DesktopUrlOpener* raw = opener.get();
    engine::platform().urlOpener = std::move(opener);
    auto view = engine::desktop::BrowserWebViewFactory().create();
    view->setFrame({480.f, 320.f}, {800.f, 500.f});
    view->loadUrl("https://example.com/privacy-mobile.html");
    raw->waitForChildren();
    view->close();
    view->close();
    EXPECT_EQ(arguments(),
              (std::vector<std::string>{"1", "https://example.com/privacy-mobile.html"}));
}

TEST_F(UrlOpening, TheWebViewShowsABundledPageAsAFileAndNoFileOutsideTheAssets) {
    auto opener = std::make_unique<DesktopUrlOpener>(program_);
    DesktopUrlOpener* raw = opener.get();
    engine::platform().urlOpener = std::move(opener);
    std::filesystem::create_directories(assetPath("privecypolicy"));
    std::ofstream(assetPath("privecypolicy/privacy.html")) << "<p>what the game keeps</p>";
    // canonical() needs an existing file, hence the page is written first; it also resolves
    // symbolic links, so the URL names the real path.
    const std::string page = engine::WebView::fileUrlOf(
        std::filesystem::canonical(assetPath("privecypolicy/privacy.html")).string());
    auto view = engine::desktop::BrowserWebViewFactory().create();
    LogCapture logs;
    EXPECT_FALSE(view->loadUrl(engine::WebView::fileUrlOf(program_)))
        << "a file outside the asset folder";
    raw->waitForChildren();
    // This check has to come before the accepted page, whose run creates args.txt.
    EXPECT_TRUE(arguments().empty()) << "nothing was started for it";
    EXPECT_TRUE(view->loadUrl(page));
    raw->waitForChildren();
    EXPECT_EQ(arguments(), (std::vector<std::string>{"1", page}));
    EXPECT_EQ(logs.lines().size(), 1u) << "the refusal";
}

}  // namespace
