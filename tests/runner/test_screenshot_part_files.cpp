// A screenshot into a folder removes the part files a killed run's screenshots left there, and
// nothing else: only its own name pattern, regular files of this user written before the run
// began, holding nothing or the start of a PNG, in the very folder it writes.
#include <gtest/gtest.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <functional>
#include <string>
#include <vector>

#include "runner/GameRun.h"

namespace fs = std::filesystem;

namespace {

const std::string kPngStart = std::string("\x89PNG\r\n\x1a\n", 8) + "IHDR and then the kill";

// Writes `bytes` at `p`, last written `age` ago (negative: in the future).
bool file(const fs::path& p, const std::string& bytes, std::chrono::hours age) {
    std::ofstream(p, std::ios::binary) << bytes;
    std::error_code ec;
    fs::last_write_time(p, fs::file_time_type::clock::now() - age, ec);
    return !ec;
}

constexpr std::chrono::hours kOld{1};

struct Leftover {
    const char* what;
    const char* name;  // in the folder written, or as a path below the data folder
    // Makes it at `p`; false when this machine cannot.
    std::function<bool(const fs::path& p)> make;
    bool removed;
};

const std::vector<Leftover> kLeftovers = {
    {"a picture cut off", "old.png.part-Ab3xYz", [](auto& p) { return file(p, kPngStart, kOld); },
     true},
    {"cut off before its first byte", "shot.png.part-000aaa",
     [](auto& p) { return file(p, "", kOld); }, true},
    {"written since the run began", "busy.png.part-Qw12Er",
     [](auto& p) { return file(p, kPngStart, -kOld); }, false},
    {"no picture inside", "notes.txt.part-abc123",
     [](auto& p) { return file(p, "my notes", kOld); }, false},
    {"the downloader's name", "game.jpg.part-0123456789abcdef",
     [](auto& p) { return file(p, "", kOld); }, false},
    {"five letters", "a.png.part-abc12", [](auto& p) { return file(p, "", kOld); }, false},
    {"a letter mkstemp never makes", "b.png.part-ab_12c", [](auto& p) { return file(p, "", kOld); },
     false},
    {"no name before the marker", ".part-abcdef", [](auto& p) { return file(p, "", kOld); }, false},
    {"a link to a picture", "link.png.part-Zz9Zz9",
     [](auto& p) {
         const fs::path picture = p.parent_path().parent_path() / "linked.png";
         if (!file(picture, kPngStart, kOld)) return false;
         fs::create_symlink(picture, p);
         return true;
     },
     false},
    {"a folder", "dir.png.part-aaaaaa",
     [](auto& p) {
         fs::create_directory(p);
         fs::last_write_time(p, fs::file_time_type::clock::now() - kOld);
         return true;
     },
     false},
    {"another user's", "theirs.png.part-xYz123",
     [](auto& p) {
         // Only root can give a file away.
         return geteuid() == 0 && file(p, kPngStart, kOld) && chown(p.c_str(), 65534, 65534) == 0;
     },
     false},
    {"in another folder", "../elsewhere/x.png.part-abcdef",
     [](auto& p) {
         fs::create_directories(p.parent_path());
         return file(p, kPngStart, kOld);
     },
     false},
};

TEST(ScreenshotPartFiles, AKilledRunsPartsAreRemovedAtTheNextScreenshotIntoTheirFolder) {
    test::DataFolder data;
    const fs::path shots = fs::path(data.path()) / "shots";
    fs::create_directory(shots);
    std::vector<const Leftover*> made;
    for (const Leftover& l : kLeftovers)
        if (l.make(shots / l.name)) made.push_back(&l);
    ASSERT_GE(made.size(), kLeftovers.size() - 1) << "only another user's may be missing";

    auto run =
        test::runGame("wait 1\nscreenshot " + (shots / "new.png").string() + "\n", data.path());
    EXPECT_EQ(run.status, 0);
    const auto shot = run.first("screenshot");
    ASSERT_FALSE(shot.is_null());
    EXPECT_EQ(shot["ok"], true);
    EXPECT_TRUE(fs::is_regular_file(shots / "new.png"));

    for (const Leftover* l : made) {
        SCOPED_TRACE(std::string(l->what) + ": " + l->name);
        EXPECT_EQ(fs::exists(fs::symlink_status(shots / l->name)), !l->removed);
    }
    EXPECT_TRUE(fs::is_regular_file(fs::path(data.path()) / "linked.png"));
    // The screenshot's own part file is gone too, renamed into place.
    for (const auto& e : fs::directory_iterator(shots))
        EXPECT_NE(e.path().filename().string().rfind("new.png.part-", 0), 0u) << e.path();
}

}  // namespace
