// Invocations the binary must refuse with a non-zero status and a line saying why, instead of
// reporting success or running until killed. Each run has a wall-clock cap (timeout), so a
// regression shows as a failed case, not a hung suite.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <sys/wait.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

#include "runner/GameRun.h"

namespace fs = std::filesystem;

namespace {

struct Invocation {
    const char* name;
    // Arguments after the binary; "$D" stands for the run's data folder.
    const char* arguments;
    int status;
    const char* says;  // a fragment of what the run prints
};

std::string expand(std::string text, const std::string& folder) {
    for (std::size_t at; (at = text.find("$D")) != std::string::npos;) text.replace(at, 2, folder);
    return text;
}

class Refused : public ::testing::TestWithParam<Invocation> {};

TEST_P(Refused, ExitsNonZeroWithALineSayingWhy) {
    const Invocation& c = GetParam();
    test::DataFolder data;
    const std::string script = "frames 1\nget soundState\n";
    std::ofstream(data.path() + "/s.txt") << script;
    fs::create_directory(data.path() + "/dir");
    fs::create_hard_link(data.path() + "/s.txt", data.path() + "/hardlink.txt");
    fs::create_symlink(data.path() + "/s.txt", data.path() + "/symlink.txt");
    ASSERT_EQ(mkfifo((data.path() + "/fifo").c_str(), 0600), 0);  // no writer, no reader
    const std::string out = data.path() + "/out.txt";
    const std::string command = "timeout -s KILL 20 " + std::string(BK_BINARY) +
                                " --headless --data " + data.path() + "/data " +
                                expand(c.arguments, data.path()) + " > " + out + " 2>&1";
    const int rc = std::system(command.c_str());
    ASSERT_TRUE(WIFEXITED(rc)) << "ended by a signal";
    EXPECT_EQ(WEXITSTATUS(rc), c.status) << (WEXITSTATUS(rc) == 137 ? "killed: it hung" : "");
    std::ifstream in(out);
    const std::string said{std::istreambuf_iterator<char>(in), {}};
    EXPECT_NE(said.find(expand(c.says, data.path())), std::string::npos) << said;
    std::ifstream kept(data.path() + "/s.txt");
    EXPECT_EQ(std::string(std::istreambuf_iterator<char>(kept), {}), script)
        << "the script was changed";
}

INSTANTIATE_TEST_SUITE_P(
    Cases, Refused,
    ::testing::Values(
        Invocation{"ScriptIsItsOwnTrace", "--script $D/s.txt --trace $D/s.txt", 2,
                   "the script $D/s.txt and the trace $D/s.txt are the same file"},
        Invocation{"TraceFirstOnTheScript", "--trace $D/s.txt --script $D/s.txt", 2,
                   "are the same file"},
        Invocation{"TraceIsAHardLinkToTheScript", "--script $D/s.txt --trace $D/hardlink.txt", 2,
                   "are the same file"},
        Invocation{"TraceIsASymlinkToTheScript", "--script $D/s.txt --trace $D/symlink.txt", 2,
                   "are the same file"},
        Invocation{"ScriptIsAFolder", "--script $D/dir --trace $D/t.jsonl", 2,
                   "the script $D/dir is a folder"},
        Invocation{"ScriptIsMissing", "--script $D/none.txt", 2,
                   "cannot read the script $D/none.txt"},
        Invocation{"TraceCannotBeWritten", "--script $D/s.txt --trace /dev/full", 2,
                   "cannot write the trace file /dev/full"},
        Invocation{"ScriptIsAFifo", "--script $D/fifo", 2,
                   "the script $D/fifo is not a regular file"},
        Invocation{"ScriptIsADevice", "--script /dev/zero", 2,
                   "the script /dev/zero is not a regular file"},
        Invocation{"TraceIsAFifo", "--script $D/s.txt --trace $D/fifo", 2,
                   "cannot write the trace file $D/fifo: it is not a regular file"},
        Invocation{"TraceIsTheStore", "--script $D/s.txt --trace $D/data/settings.sqlite3", 2,
                   "is the game's settings"},
        Invocation{"TraceIsTheJournal",
                   "--script $D/s.txt --trace $D/data/settings.sqlite3-journal", 2,
                   "is the settings' journal"},
        Invocation{"TraceIsTheLock", "--script $D/s.txt --trace $D/data/instance.lock", 2,
                   "is the data folder's lock"},
        Invocation{"DataIsAnOption", "--data --seconds 5", 2,
                   "--data needs a value, not the option --seconds"},
        Invocation{"SecondsPastADay", "--seconds 1e10", 2, "from 0 to 86400"},
        Invocation{"SecondsNotANumber", "--seconds nan", 2, "from 0 to 86400"},
        Invocation{"SecondsInfinite", "--seconds inf", 2, "from 0 to 86400"}),
    [](const auto& info) { return std::string(info.param.name); });

// The one device a trace may go to: the standard output (the browser's page reads it there).
TEST(TraceToStandardOutput, WritesTheTraceLinesThereAndSucceeds) {
    test::DataFolder data;
    const std::string out = data.path() + "/out.txt";
    // Through a pipe, as the page and a shell give it: the standard output is then no file.
    const std::string command =
        "(timeout -s KILL 20 " + std::string(BK_BINARY) + " --headless --seconds 1 --data " +
        data.path() + "/data --trace /dev/stdout 2>/dev/null; echo \"status $?\") | cat > " + out;
    ASSERT_EQ(std::system(command.c_str()), 0);
    std::ifstream in(out);
    const std::string said{std::istreambuf_iterator<char>(in), {}};
    EXPECT_NE(said.find("status 0"), std::string::npos) << said;
    EXPECT_NE(said.find("{\"t\":"), std::string::npos) << said;
    EXPECT_NE(said.find("\"ev\":\"quit\""), std::string::npos) << said;
}

}  // namespace
