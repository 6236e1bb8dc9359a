// Which pages a web view shows: web pages, and files only when they lie inside the asset
// folder, whatever escapes, "..", links or look-alike folder names a URL tries.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <string>
#include <vector>

#include "engine/assets/FileUtils.h"
#include "engine/core/Log.h"
#include "engine/platform/WebView.h"

namespace fs = std::filesystem;
using engine::WebView;

namespace {

// Records the pages that loadUrl lets through instead of drawing them. The other overrides do
// nothing and are there only to make the class complete.
class Shown final : public WebView {
  public:
    std::vector<std::string> pages;
    void setFrame(engine::Vec2, engine::Size) override {}
    void setScalesPageToFit(bool) override {}
    void close() override {}

  protected:
    void showPage(const std::string& url) override { pages.push_back(url); }
};

// An asset folder with a page, a sibling folder whose name starts the same, a page outside,
// and a link from inside to the outside page. Paths hold a space, as users' folders may.
class PageFolders : public ::testing::Test {
  protected:
    // Builds the folders on disk, because links and ".." can only be judged against real files,
    // and then makes "assets" the asset root.
    void SetUp() override {
        // A writable array, since mkdtemp replaces the X characters in place with a unique ending.
        char tmpl[] = "/tmp/bk-webview-XXXXXX";
        base_ = fs::path(mkdtemp(tmpl)) / "my games";
        fs::create_directories(base_ / "assets" / "privecypolicy");
        fs::create_directories(base_ / "assets-old");
        std::ofstream(base_ / "assets" / "privecypolicy" / "privacy page.html") << "<p>in</p>";
        std::ofstream(base_ / "assets-old" / "page.html") << "<p>beside</p>";
        std::ofstream(base_ / "outside.html") << "<p>out</p>";
        fs::create_symlink(base_ / "outside.html", base_ / "assets" / "link.html");
        // The asset root belongs to a shared instance, so the old value is kept for TearDown to
        // put back for later tests.
        savedRoot_ = engine::FileUtils::instance().assetRoot();
        engine::FileUtils::instance().setAssetRoot((base_ / "assets").string());
    }
    void TearDown() override {
        engine::FileUtils::instance().setAssetRoot(savedRoot_);
        // base_ is the "my games" folder inside the temporary one, so its parent is what has to be
        // removed.
        fs::remove_all(base_.parent_path());
    }
    // Gives the escaped file URL of a path under base_. Joining does not fold "..", so such steps
    // reach the check as written.
    std::string url(const std::string& relative) const {
        return WebView::fileUrlOf((base_ / relative).string());
    }
    fs::path base_;
    std::string savedRoot_;
};

// The URL is a function because the folder's name is known only after SetUp, long after the cases
// are listed.
struct PageCase {
    const char* what;
    std::function<std::string(const PageFolders&)> url;
    bool shown;
};

// googletest finds this by its name and argument type, and prints the label instead of the raw
// bytes of the struct.
void PrintTo(const PageCase& c, std::ostream* os) {
    *os << c.what;
}

// Makes url and base_, which are protected in the fixture, reachable for the free functions and
// lambdas that build the cases.
class Pages : public PageFolders, public ::testing::WithParamInterface<PageCase> {
  public:
    std::string at(const std::string& relative) const { return url(relative); }
    const fs::path& base() const { return base_; }
};

// The returned value, the pages shown and the refusal in the log must all agree for each URL.
TEST_P(Pages, AreShownOnlyFromTheWebOrTheAssetFolder) {
    const PageCase& c = GetParam();
    engine::LogCapture log;
    Shown view;
    const std::string u = c.url(*this);
    EXPECT_EQ(view.loadUrl(u), c.shown) << u;
    EXPECT_EQ(view.pages.size(), c.shown ? 1u : 0u);
    EXPECT_EQ(log.contains("WEBVIEW: refused"), !c.shown) << u;
}

// The file URL of a path below the test's folder.
std::function<std::string(const PageFolders&)> fileAt(std::string relative) {
    // The cast holds because the Pages test is the only caller and passes itself. The path is
    // copied, as the function runs long after fileAt has returned.
    return [relative](const PageFolders& f) { return static_cast<const Pages&>(f).at(relative); };
}

// The one good page, which other cases alter slightly to see whether they are still accepted.
std::string inside(const PageFolders& f) {
    return fileAt("assets/privecypolicy/privacy page.html")(f);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, Pages,
    ::testing::Values(
        PageCase{"a web page",
                 [](const PageFolders&) { return std::string("https://a.example/p"); }, true},
        PageCase{"a bundled page, its space escaped", inside, true},
        PageCase{"the same page through localhost",
                 [](const PageFolders& f) { return "file://localhost" + inside(f).substr(7); },
                 true},
        PageCase{"a page outside the asset folder", fileAt("outside.html"), false},
        PageCase{"out of the folder by ..", fileAt("assets/privecypolicy/../../outside.html"),
                 false},
        PageCase{"a link inside pointing out", fileAt("assets/link.html"), false},
        PageCase{"a folder whose name only starts like the asset folder's",
                 fileAt("assets-old/page.html"), false},
        PageCase{"a page the folder does not have", fileAt("assets/none.html"), false},
        PageCase{"the folder itself", fileAt("assets"), false},
        PageCase{"a broken escape", [](const PageFolders& f) { return inside(f) + "%2"; }, false},
        PageCase{"an escaped NUL", [](const PageFolders& f) { return inside(f) + "%00.txt"; },
                 false},
        PageCase{"another host's file",
                 [](const PageFolders& f) { return "file://example.org" + inside(f).substr(7); },
                 false},
        PageCase{"another scheme",
                 [](const PageFolders&) { return std::string("javascript:alert(1)"); }, false}));

TEST_F(PageFolders, AFileUrlEscapesAllButPlainCharactersAndNamesTheFileBack) {
    // The slashes stay, while the space becomes %20, the percent sign %25, and the accented letter
    // one escape for each of its two UTF-8 bytes.
    EXPECT_EQ(WebView::fileUrlOf("/a b/c%d/é.html"), "file:///a%20b/c%25d/%C3%A9.html");
    const auto file = WebView::assetFileOf(url("assets/privecypolicy/privacy page.html"));
    ASSERT_TRUE(file);
    // Compared with the canonical path, since the temporary folder may itself be reached through a
    // link.
    EXPECT_EQ(fs::path(*file), fs::canonical(base_ / "assets/privecypolicy/privacy page.html"));
}

}  // namespace
