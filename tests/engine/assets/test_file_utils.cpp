/*
 * Checks how FileUtils turns asset names into paths and text, against a small pack written to disk
 * for each test. The fixture moves into a fresh temporary folder, writes the files, then sets the
 * root and search folders on the one shared FileUtils instance that the tests read through.
 * Because the root is relative, the working directory is part of the setup.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "engine/assets/FileUtils.h"

namespace fs = std::filesystem;
using engine::FileUtils;

namespace {

class AssetFolders : public ::testing::Test {
  protected:
    void SetUp() override {
        previous_ = fs::current_path();
        char tmpl[] = "/tmp/bk-files-XXXXXX";
        dir_ = mkdtemp(tmpl);
        fs::current_path(dir_);
        for (const char* f : {"pack/scenes", "pack/misc"}) fs::create_directories(f);
        std::ofstream("pack/scenes/a.csb") << "scenes";
        std::ofstream("pack/misc/a.csb") << "misc";
        std::ofstream("pack/misc/b.png") << "b";
        std::ofstream("pack/top.txt") << "top";
        files().clearSearchPaths();
        files().setAssetRoot("pack");  // relative on purpose
        files().addSearchPath("scenes");
        files().addSearchPath("misc");
    }
    void TearDown() override {
        files().clearSearchPaths();
        // Step out before deleting, so the process is not left standing in a removed folder.
        fs::current_path(previous_);
        fs::remove_all(dir_);
    }
    static FileUtils& files() { return FileUtils::instance(); }

    fs::path previous_;
    std::string dir_;
};

TEST_F(AssetFolders, NamesResolveFirstFoundInTheOrderTheFoldersWereAdded) {
    // a.csb exists in both folders and "scenes" was added first, so it wins; top.txt is in neither
    // and is found from the root itself.
    EXPECT_EQ(files().readText("a.csb").value_or(""), "scenes");
    EXPECT_EQ(files().readText("b.png").value_or(""), "b");
    EXPECT_EQ(files().readText("top.txt").value_or(""), "top");
    EXPECT_EQ(files().readText("misc/a.csb").value_or(""), "misc");
    EXPECT_FALSE(files().readText("none.png").has_value());
    EXPECT_TRUE(files().fullPath("").empty());
}

TEST_F(AssetFolders, AResolvedPathStaysValidWhenHandedBackEvenFromARelativeRoot) {
    const std::string path = files().fullPath("a.csb");
    ASSERT_FALSE(path.empty());
    EXPECT_EQ(path.front(), '/');
    fs::current_path("/");  // what a resolved path means must not depend on where we are
    EXPECT_EQ(files().readText(path).value_or(""), "scenes");
}

}  // namespace
