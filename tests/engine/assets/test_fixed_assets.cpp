// Assets held fixed (the page's read-only pack): each name resolves as it did when first asked,
// the same answers as looking each time; absolute names (downloads) are looked up anew, and a
// change of root or search folders forgets what was resolved.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "engine/assets/FileUtils.h"

namespace fs = std::filesystem;
using engine::FileUtils;

namespace {

class FixedAssets : public ::testing::Test {
  protected:
    void SetUp() override {
        char tmpl[] = "/tmp/bk-fixed-XXXXXX";
        dir_ = mkdtemp(tmpl);
        for (const char* f : {"/pack/scenes", "/pack/misc", "/data"})
            fs::create_directories(dir_ + f);
        std::ofstream(dir_ + "/pack/scenes/a.csb") << "scenes";
        std::ofstream(dir_ + "/pack/misc/a.csb") << "misc";
        std::ofstream(dir_ + "/pack/misc/b.png") << "b";
        std::ofstream(dir_ + "/pack/top.txt") << "top";
        files().clearSearchPaths();
        files().setAssetRoot(dir_ + "/pack");
        files().addSearchPath("scenes");
        files().addSearchPath("misc");
    }
    void TearDown() override {
        files().setAssetsFixed(false);
        files().clearSearchPaths();
        fs::remove_all(dir_);
    }
    static FileUtils& files() { return FileUtils::instance(); }
    std::string dir_;
};

TEST_F(FixedAssets, NamesResolveAsTheyDoWhenLookedUpEachTime) {
    const std::vector<std::string> names = {"a.csb",
                                            "b.png",
                                            "top.txt",
                                            "misc/a.csb",
                                            "none.png",
                                            "",
                                            dir_ + "/pack/top.txt",
                                            dir_ + "/pack/none.png"};
    std::vector<std::string> looked;
    for (const auto& n : names) looked.push_back(files().fullPath(n));
    files().setAssetsFixed(true);
    for (int pass = 0; pass < 2; ++pass)
        for (std::size_t i = 0; i < names.size(); ++i)
            EXPECT_EQ(files().fullPath(names[i]), looked[i]) << names[i] << ", pass " << pass;
    EXPECT_EQ(files().readText("a.csb").value_or(""), "scenes");
}

TEST_F(FixedAssets, AbsoluteNamesAreLookedUpAnewAndAChangedSearchForgets) {
    files().setAssetsFixed(true);
    const std::string download = dir_ + "/data/icon.png";
    EXPECT_TRUE(files().fullPath(download).empty());
    std::ofstream(download) << "icon";
    EXPECT_EQ(files().fullPath(download), download);  // a download that came later is found

    EXPECT_EQ(files().fullPath("a.csb"), dir_ + "/pack/scenes/a.csb");
    fs::remove(dir_ + "/pack/scenes/a.csb");
    // Held fixed: the answer stands (the page's pack cannot change under it).
    EXPECT_EQ(files().fullPath("a.csb"), dir_ + "/pack/scenes/a.csb");
    files().clearSearchPaths();
    files().addSearchPath("misc");
    EXPECT_EQ(files().fullPath("a.csb"), dir_ + "/pack/misc/a.csb");
    files().setAssetRoot(dir_ + "/data");
    EXPECT_EQ(files().fullPath("icon.png"), download);
    EXPECT_TRUE(files().fullPath("b.png").empty());
}

}  // namespace
