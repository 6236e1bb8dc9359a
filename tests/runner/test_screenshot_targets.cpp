// A screenshot replaces only a regular file or takes a new name: a device, a folder, a FIFO or
// a symbolic link at the target is an error, and is left exactly as it was.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <string>

#include "runner/GameRun.h"

namespace fs = std::filesystem;

namespace {

std::string readFile(const fs::path& p) {
    std::ifstream in(p, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), {}};
}

bool isPng(const fs::path& p) {
    return readFile(p).rfind("\x89PNG\r\n\x1a\n", 0) == 0;
}

struct TargetCase {
    const char* name;
    // Makes the target in `dir`; false when this machine cannot (a device needs root).
    std::function<bool(const fs::path& target, const fs::path& dir)> make;
    // The target is still what `make` left.
    std::function<void(const fs::path& target, const fs::path& dir)> unchanged;
};

class RefusedTarget : public ::testing::TestWithParam<TargetCase> {};

TEST_P(RefusedTarget, IsAnErrorAndLeftUntouched) {
    test::DataFolder data;
    const fs::path dir = fs::path(data.path()) / "shots";
    fs::create_directory(dir);
    const fs::path target = dir / "shot.png";
    if (!GetParam().make(target, dir)) GTEST_SKIP() << "cannot make one here";
    auto run = test::runGame("wait 1\nscreenshot " + target.string() + "\n", data.path());
    EXPECT_EQ(run.status, 3);
    const auto shot = run.first("screenshot");
    ASSERT_FALSE(shot.is_null());
    EXPECT_EQ(shot["ok"], false);
    EXPECT_FALSE(run.first("error", {{"line", 2}}).is_null());
    GetParam().unchanged(target, dir);
    // No part file is left beside it.
    for (const auto& e : fs::directory_iterator(dir))
        EXPECT_EQ(e.path().filename().string().find(".part"), std::string::npos) << e.path();
}

INSTANTIATE_TEST_SUITE_P(
    Targets, RefusedTarget,
    ::testing::Values(
        TargetCase{"Device",
                   [](const fs::path& t, const fs::path&) {
                       // The same device as /dev/full, made here so no real one is at stake.
                       return mknod(t.c_str(), S_IFCHR | 0666, makedev(1, 7)) == 0;
                   },
                   [](const fs::path& t, const fs::path&) {
                       EXPECT_TRUE(fs::is_character_file(fs::symlink_status(t)));
                   }},
        TargetCase{"Folder",
                   [](const fs::path& t, const fs::path&) {
                       fs::create_directory(t);
                       std::ofstream(t / "keep.txt") << "mine";
                       return true;
                   },
                   [](const fs::path& t, const fs::path&) {
                       EXPECT_TRUE(fs::is_directory(fs::symlink_status(t)));
                       EXPECT_EQ(readFile(t / "keep.txt"), "mine");
                   }},
        TargetCase{"Fifo",
                   [](const fs::path& t, const fs::path&) { return mkfifo(t.c_str(), 0600) == 0; },
                   [](const fs::path& t, const fs::path&) {
                       EXPECT_TRUE(fs::is_fifo(fs::symlink_status(t)));
                   }},
        TargetCase{"LinkOut",
                   [](const fs::path& t, const fs::path& dir) {
                       std::ofstream(dir.parent_path() / "elsewhere.txt") << "not a picture";
                       fs::create_symlink(dir.parent_path() / "elsewhere.txt", t);
                       return true;
                   },
                   [](const fs::path& t, const fs::path& dir) {
                       EXPECT_TRUE(fs::is_symlink(fs::symlink_status(t)));
                       EXPECT_EQ(fs::read_symlink(t), dir.parent_path() / "elsewhere.txt");
                       EXPECT_EQ(readFile(dir.parent_path() / "elsewhere.txt"), "not a picture");
                   }}),
    [](const auto& info) { return std::string(info.param.name); });

// A regular file is replaced whole, a new name is made; a link where the part file would go is
// not followed.
TEST(ScreenshotTargets, ARegularFileIsReplacedAndANewNameMade) {
    test::DataFolder data;
    const fs::path old = fs::path(data.path()) / "old.png";
    std::ofstream(old) << "an older picture";
    const fs::path fresh = fs::path(data.path()) / "new.png";
    std::ofstream(fs::path(data.path()) / "victim.txt") << "untouched";
    fs::create_symlink(fs::path(data.path()) / "victim.txt",
                       fs::path(data.path()) / "new.png.part");
    auto run = test::runGame(
        "wait 1\nscreenshot " + old.string() + "\nscreenshot " + fresh.string() + "\n",
        data.path());
    EXPECT_EQ(run.status, 0);
    EXPECT_TRUE(isPng(old));
    EXPECT_TRUE(isPng(fresh));
    EXPECT_EQ(readFile(fs::path(data.path()) / "victim.txt"), "untouched");
}

}  // namespace
