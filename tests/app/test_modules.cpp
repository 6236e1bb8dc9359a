// The window's and the network's libraries are loaded only by runs that use them, from
// modules beside the binary; a missing module is named, and only what needs it fails.
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include "runner/GameRun.h"

namespace fs = std::filesystem;

namespace {

struct Outcome {
    int status = -1;
    std::string output;  // standard output and error together
};

Outcome runShell(const std::string& command, const std::string& folder) {
    const std::string out = folder + "/out.txt";
    const int rc = std::system((command + " > " + out + " 2>&1").c_str());
    std::ifstream in(out);
    std::stringstream text;
    text << in.rdbuf();
    return {WIFEXITED(rc) ? WEXITSTATUS(rc) : -1, text.str()};
}

// A picture taken headless: the one thing a headless run draws.
std::string screenshotScript(const std::string& folder) {
    const std::string script = folder + "/shot.txt";
    std::ofstream(script) << "wait 1\nscreenshot " << folder << "/shot.png\n";
    return script;
}

struct LoadCase {
    const char* name;
    const char* args;  // after the data folder; %S is a screenshot script
    bool desktop;      // SDL and the desktop module are loaded
    bool network;      // libcurl and the network module are loaded
};

// Port 9 (discard) on the loopback: the request fails at once, the run goes on.
const LoadCase kLoadCases[] = {
    {"Version", "--version", false, false},
    {"HeadlessRun", "--headless --seconds 2", false, false},
    {"Autoplay", "--headless --autoplay", false, false},
    {"Screenshot", "--headless --script %S", true, false},
    {"FeedHost", "--headless --seconds 2 --feed-host http://127.0.0.1:9/", false, true},
};

class Loading : public ::testing::TestWithParam<LoadCase> {};

TEST_P(Loading, OnlyTheLibrariesTheRunUses) {
    const LoadCase& c = GetParam();
    test::DataFolder data;
    std::string args = c.args;
    if (const auto at = args.find("%S"); at != std::string::npos)
        args.replace(at, 2, screenshotScript(data.path()));
    // The dynamic loader names every file it opens, the program's own and those it dlopens.
    const Outcome run = runShell("env LD_DEBUG=files LD_DEBUG_OUTPUT=" + data.path() + "/ld " +
                                     BK_BINARY + " --data " + data.path() + " " + args,
                                 data.path());
    ASSERT_EQ(run.status, 0) << run.output;
    std::string loaded;
    for (const auto& entry : fs::directory_iterator(data.path()))
        if (entry.path().filename().string().rfind("ld.", 0) == 0) {
            std::ifstream in(entry.path());
            std::stringstream text;
            text << in.rdbuf();
            loaded += text.str();
        }
    ASSERT_NE(loaded.find("file=libsqlite3"), std::string::npos)
        << "the loader's own report is missing: " << loaded.substr(0, 2000);
    const auto opened = [&loaded](const char* file) {
        return loaded.find(std::string("file=") + file) != std::string::npos ||
               loaded.find(std::string("/") + file) != std::string::npos;
    };
    EXPECT_EQ(opened("libSDL2-2.0.so"), c.desktop);
    EXPECT_EQ(opened("libSDL2_mixer-2.0.so"), c.desktop);
    EXPECT_EQ(opened("brightkeep-desktop.so"), c.desktop);
    EXPECT_EQ(opened("libcurl"), c.network);
    EXPECT_EQ(opened("brightkeep-curl.so"), c.network);
}

INSTANTIATE_TEST_SUITE_P(Runs, Loading, ::testing::ValuesIn(kLoadCases),
                         [](const auto& info) { return std::string(info.param.name); });

// The binary alone in a folder of its own, its modules not beside it.
class ModulesMissing : public ::testing::Test {
  protected:
    void SetUp() override {
        const fs::path built(BK_BINARY);
        std::string pattern = (built.parent_path() / "alone-XXXXXX").string();
        ASSERT_NE(mkdtemp(pattern.data()), nullptr);
        folder_ = pattern;
        binary_ = (folder_ / "brightkeep").string();
        std::error_code ec;
        fs::create_hard_link(built, binary_, ec);
        if (ec) fs::copy_file(built, binary_);
    }
    void TearDown() override { fs::remove_all(folder_); }

    Outcome run(const std::string& env, const std::string& args) {
        return runShell(env + " " + binary_ + " --data " + data_.path() + " " + args, data_.path());
    }
    std::string missing(const char* module) const {
        return (folder_ / module).string() + " is missing";
    }

    fs::path folder_;
    std::string binary_;
    test::DataFolder data_;
};

TEST_F(ModulesMissing, OnlyTheRunsThatNeedOneFailAndTheyNameIt) {
    // Headless play needs neither module.
    const Outcome plain = run("", "--headless --seconds 2");
    EXPECT_EQ(plain.status, 0) << plain.output;
    EXPECT_EQ(plain.output.find("is missing"), std::string::npos) << plain.output;

    // A picture is not drawn: the script's step fails and the file is named.
    const Outcome shot = run("", "--headless --script " + screenshotScript(data_.path()));
    EXPECT_EQ(shot.status, 3) << shot.output;
    EXPECT_NE(shot.output.find(missing("brightkeep-desktop.so")), std::string::npos) << shot.output;
    EXPECT_FALSE(fs::exists(data_.path() + "/shot.png"));

    // A window is wanted where a display is named: no silent fallback to headless play.
    const Outcome window = run("env DISPLAY=:77 WAYLAND_DISPLAY=", "--seconds 2");
    EXPECT_EQ(window.status, 1) << window.output;
    EXPECT_NE(window.output.find(missing("brightkeep-desktop.so")), std::string::npos)
        << window.output;
    EXPECT_EQ(window.output.find("plays itself"), std::string::npos) << window.output;

    // A feed host cannot be asked.
    const Outcome feed = run("", "--headless --seconds 2 --feed-host http://127.0.0.1:9/");
    EXPECT_EQ(feed.status, 1) << feed.output;
    EXPECT_NE(feed.output.find(missing("brightkeep-curl.so")), std::string::npos) << feed.output;
}

TEST_F(ModulesMissing, AFileThatIsNotAModuleIsRefusedByName) {
    std::ofstream(folder_ / "brightkeep-curl.so") << "not a library\n";
    const Outcome feed = run("", "--headless --seconds 2 --feed-host http://127.0.0.1:9/");
    EXPECT_EQ(feed.status, 1) << feed.output;
    EXPECT_NE(feed.output.find("cannot load " + (folder_ / "brightkeep-curl.so").string()),
              std::string::npos)
        << feed.output;
}

}  // namespace
