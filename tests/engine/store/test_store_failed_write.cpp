// A setting whose write fails is not lost: the run reads back what the player chose, the
// failure is said once, and once the file takes writes again the next write stores everything
// the run kept meanwhile. Each case runs in a child process, which may lower its own limits.
#include <gtest/gtest.h>
#include <signal.h>
#include <sqlite3.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <functional>
#include <map>
#include <sstream>

#include "engine/core/Log.h"
#include "engine/sqlite/SqliteStore.h"
#include "support/TempFolder.h"

namespace fs = std::filesystem;
using engine::SqliteStore;
using engine::StoredValue;

namespace {

// How the file stops taking writes, and how it takes them again (none: not in this run).
struct Blocker {
    std::function<bool(const fs::path& dir)> beforeOpen = [](const fs::path&) { return true; };
    std::function<bool(const std::string& path)> afterOpen = [](const std::string&) {
        return true;
    };
    std::function<bool()> release;
};

struct FailedWriteCase {
    const char* name;
    std::function<Blocker()> make;
};

// Another program holds the file locked for writing, then lets go.
Blocker lockedElsewhere() {
    auto other = std::make_shared<sqlite3*>(nullptr);
    Blocker b;
    b.afterOpen = [other](const std::string& path) {
        return sqlite3_open(path.c_str(), other.get()) == SQLITE_OK &&
               sqlite3_exec(*other, "BEGIN EXCLUSIVE", nullptr, nullptr, nullptr) == SQLITE_OK;
    };
    b.release = [other] {
        const bool ok = sqlite3_exec(*other, "ROLLBACK", nullptr, nullptr, nullptr) == SQLITE_OK;
        return sqlite3_close(*other) == SQLITE_OK && ok;
    };
    return b;
}

// No file may grow (the disk is full), then room is made again.
Blocker fullDisk() {
    Blocker b;
    b.afterOpen = [](const std::string&) {
        signal(SIGXFSZ, SIG_IGN);
        rlimit limit{};
        if (getrlimit(RLIMIT_FSIZE, &limit) != 0) return false;
        limit.rlim_cur = 0;
        return setrlimit(RLIMIT_FSIZE, &limit) == 0;
    };
    b.release = [] {
        rlimit limit{};
        if (getrlimit(RLIMIT_FSIZE, &limit) != 0) return false;
        limit.rlim_cur = limit.rlim_max;
        return setrlimit(RLIMIT_FSIZE, &limit) == 0;
    };
    return b;
}

// The folder and the file are read-only for this user (root writes anywhere, so the child
// becomes nobody): the store is opened read-only and keeps the run's changes itself.
Blocker readOnlyFolder() {
    Blocker b;
    b.beforeOpen = [](const fs::path& dir) {
        using P = fs::perms;
        const P read = P::owner_read | P::group_read | P::others_read;
        for (const auto& entry : fs::directory_iterator(dir)) fs::permissions(entry.path(), read);
        fs::permissions(dir, read | P::owner_exec | P::group_exec | P::others_exec);
        return geteuid() != 0 || (setgid(65534) == 0 && setuid(65534) == 0);
    };
    return b;
}

class FailedWrite : public ::testing::TestWithParam<FailedWriteCase> {
  protected:
    test::TempFolder dir_{"bk-failed-write"};
    std::string path_ = (dir_.path() / "settings.sqlite3").string();

    // Runs `body` in a child and returns the "name=value" lines it reported, and "exit".
    std::map<std::string, std::string> inChild(const std::function<std::string()>& body) {
        std::map<std::string, std::string> report;
        int fds[2];
        if (pipe(fds) != 0) return report;
        const pid_t child = fork();
        if (child == 0) {
            close(fds[0]);
            const std::string text = body();
            const bool sent =
                ::write(fds[1], text.data(), text.size()) == static_cast<ssize_t>(text.size());
            _exit(sent ? 0 : 2);
        }
        close(fds[1]);
        std::string text;
        char buffer[512];
        for (ssize_t n; (n = ::read(fds[0], buffer, sizeof buffer)) > 0;) text.append(buffer, n);
        close(fds[0]);
        int status = 0;
        waitpid(child, &status, 0);
        fs::permissions(dir_.path(), fs::perms::owner_all);
        for (const auto& entry : fs::directory_iterator(dir_.path()))
            fs::permissions(entry.path(), fs::perms::owner_read | fs::perms::owner_write);
        report["exit"] = WIFEXITED(status) ? std::to_string(WEXITSTATUS(status)) : "signal";
        std::istringstream lines(text);
        for (std::string line; std::getline(lines, line);)
            if (auto eq = line.find('='); eq != std::string::npos)
                report[line.substr(0, eq)] = line.substr(eq + 1);
        return report;
    }
};

TEST_P(FailedWrite, TheChoiceHoldsForTheRunIsSaidOnceAndTheNextWriteThroughStoresIt) {
    {
        auto store = SqliteStore::open(path_);
        store->setBool("soundState", true);
    }
    const Blocker blocker = GetParam().make();
    const bool freed = static_cast<bool>(blocker.release);
    const auto report = inChild([&] {
        std::ostringstream out;
        if (!blocker.beforeOpen(dir_.path())) return std::string("setup=before\n");
        engine::LogCapture log;
        auto store = SqliteStore::open(path_);
        if (!blocker.afterOpen(path_)) return std::string("setup=after\n");
        store->setBool("soundState", false);  // the child turns the music off: this write fails
        out << "sound=" << store->getBool("soundState", true) << "\n";
        store->setInt("count", 7);  // and the file still takes nothing
        out << "count=" << store->getInt("count", -1) << "\n";
        out << "keeps=" << store->keepsChanges() << "\n";
        out << "lines=" << log.lines().size() << "\n";
        for (const auto& line : log.lines()) out << "line=" << line << "\n";
        if (freed && !blocker.release()) return std::string("setup=release\n");
        store->setBool("MoreAppClick", true);
        out << "keepsAfter=" << store->keepsChanges() << "\n";
        out << "soundAfter=" << store->getBool("soundState", true) << "\n";
        out << "linesAfter=" << log.lines().size() << "\n";
        return out.str();
    });
    ASSERT_EQ(report.at("exit"), "0");
    ASSERT_EQ(report.count("setup"), 0u) << "could not " << report.at("setup");
    EXPECT_EQ(report.at("sound"), "0") << "the choice whose write failed holds for the run";
    EXPECT_EQ(report.at("count"), "7");
    EXPECT_EQ(report.at("keeps"), "0");
    ASSERT_EQ(report.at("lines"), "1");
    EXPECT_NE(report.at("line").find(path_), std::string::npos) << report.at("line");
    EXPECT_NE(report.at("line").find("kept for this run only"), std::string::npos)
        << report.at("line");
    EXPECT_EQ(report.at("soundAfter"), "0");
    EXPECT_EQ(report.at("linesAfter"), "1") << "said once";
    EXPECT_EQ(report.at("keepsAfter"), freed ? "1" : "0");

    // What the next run finds: everything once the file took a write again; else the file as
    // it was, whole.
    engine::LogCapture log;
    auto store = SqliteStore::open(path_);
    EXPECT_TRUE(log.lines().empty()) << log.lines()[0];
    if (freed) {
        EXPECT_EQ(store->find("soundState"), StoredValue{false});
        EXPECT_EQ(store->find("count"), StoredValue{7});
        EXPECT_EQ(store->find("MoreAppClick"), StoredValue{true});
    } else {
        EXPECT_EQ(store->find("soundState"), StoredValue{true});
        EXPECT_EQ(store->find("count"), std::nullopt);
    }
}

INSTANTIATE_TEST_SUITE_P(Cases, FailedWrite,
                         ::testing::Values(FailedWriteCase{"LockedElsewhere", lockedElsewhere},
                                           FailedWriteCase{"FullDisk", fullDisk},
                                           FailedWriteCase{"ReadOnlyFolder", readOnlyFolder}),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
