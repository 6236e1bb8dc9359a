// A setting whose write fails is not lost: the run reads back what the player chose, the
// failure is said once, and once the file takes writes again the next write stores everything
// the run kept meanwhile. Each case runs in a child process, which may lower its own limits.
#include <gtest/gtest.h>
#include <sqlite3.h>

#include <filesystem>
#include <functional>
#include <map>
#include <sstream>

#include "UnwritableFolder.h"
#include "engine/core/Log.h"
#include "engine/sqlite/SqliteStore.h"
#include "support/ChildReport.h"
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
    b.afterOpen = [](const std::string&) { return test::stopFileGrowth(); };
    b.release = [] { return test::allowFileGrowth(); };
    return b;
}

// The folder and the file are read-only for this user: the store is opened read-only and keeps
// the run's changes itself.
Blocker readOnlyFolder() {
    Blocker b;
    b.beforeOpen = [](const fs::path& dir) {
        test::makeReadOnly(dir);
        return test::dropRootRights();
    };
    return b;
}

class FailedWrite : public ::testing::TestWithParam<FailedWriteCase> {
  protected:
    test::TempFolder dir_{"bk-failed-write"};
    std::string path_ = (dir_.path() / "settings.sqlite3").string();

    // Runs `body` in a child and returns the "name=value" lines it reported, and "exit".
    std::map<std::string, std::string> inChild(const std::function<std::string()>& body) {
        auto report = test::reportFromChild(body);
        test::makeWritableAgain(dir_.path());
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
