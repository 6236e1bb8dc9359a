// The SQLite store: values and their types survive a reopen and a killed writer, and a damaged
// file is kept aside under a new name while a fresh store takes its place.
#include "engine/sqlite/SqliteStore.h"

#include <gtest/gtest.h>
#include <signal.h>
#include <sqlite3.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <map>
#include <sstream>

#include "UnwritableFolder.h"
#include "engine/core/Log.h"
#include "support/ChildReport.h"

namespace fs = std::filesystem;
using engine::SqliteStore;
using engine::StoredValue;

namespace {

// Reads in binary so that the bytes can be compared exactly. A file that cannot be opened comes
// back as an empty string, the same as an empty file.
std::string readFile(const fs::path& p) {
    std::ifstream in(p, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// Replaces whatever the file held. The temporary stream closes at the end of the statement, so the
// store opened next sees the complete contents.
void writeFile(const fs::path& p, const std::string& bytes) {
    std::ofstream(p, std::ios::binary | std::ios::trunc) << bytes;
}

// Each test works in a new folder of its own, and `path_` names a store file that does not exist
// until the test or the store makes it. Removing the folder also takes away files kept aside and
// those SQLite puts next to its database.
class SqliteStoreTest : public ::testing::Test {
  protected:
    void SetUp() override {
        std::string pattern = (fs::temp_directory_path() / "bk-store-XXXXXX").string();
        // mkdtemp replaces the X characters in place, so it needs the string's writable buffer,
        // and `pattern` holds the real folder name only after this call.
        ASSERT_NE(mkdtemp(pattern.data()), nullptr);
        dir_ = pattern;
        path_ = (dir_ / "settings.sqlite3").string();
    }
    void TearDown() override { fs::remove_all(dir_); }

    // Everything in the folder whose name starts with the store's name plus ".corrupt-".
    std::vector<fs::path> keptAside() const {
        // The order in which a directory lists its entries is not defined, so callers either
        // expect a single file or sort what they read.
        std::vector<fs::path> found;
        for (const auto& entry : fs::directory_iterator(dir_))
            if (entry.path().filename().string().starts_with("settings.sqlite3.corrupt-"))
                found.push_back(entry.path());
        return found;
    }

    // A real store file of many pages, closed so that everything is in the main file.
    std::string validFileBytes() {
        {
            auto store = SqliteStore::open(path_);
            // The 400 values of 200 characters make 80,000 bytes before any overhead. That is
            // enough for both a cut at 20,000 bytes and a damaged stretch starting at byte 12,288
            // to fall well inside the file.
            for (int i = 0; i < 400; ++i)
                store->setString("k" + std::to_string(i), std::string(200, 'v'));
        }
        std::string bytes = readFile(path_);
        // The path is left free, so that each test can put its own version of these bytes there.
        fs::remove(path_);
        return bytes;
    }

    fs::path dir_;
    std::string path_;
};

TEST_F(SqliteStoreTest, ValuesAndTheirTypesSurviveReopen) {
    {
        auto store = SqliteStore::open(path_);
        EXPECT_EQ(store->path(), path_);
        store->setBool("sound", false);
        store->setInt("load", -7);
        store->setString("link", "market://x");
        store->setInt("again", 1);
        // Writing a key again replaces its value, and as "retyped" shows, its type along with it.
        // The reopened store must hold only the last write.
        store->setInt("again", 2);
        store->setString("retyped", "text");
        store->setBool("retyped", true);
    }
    auto store = SqliteStore::open(path_);
    EXPECT_EQ(store->find("sound"), StoredValue{false});
    EXPECT_EQ(store->find("load"), StoredValue{-7});
    EXPECT_EQ(store->find("link"), StoredValue{std::string("market://x")});
    EXPECT_EQ(store->find("again"), StoredValue{2});
    EXPECT_EQ(store->find("retyped"), StoredValue{true});
    // The defaults passed here differ from the stored values, so a getter that fell back to its
    // default would be noticed.
    EXPECT_FALSE(store->getBool("sound", true));
    EXPECT_EQ(store->getInt("load", 5), -7);
    EXPECT_EQ(store->getString("link", ""), "market://x");
}

TEST_F(SqliteStoreTest, MissingKeyOrOtherTypeGivesTheCallersDefault) {
    auto store = SqliteStore::open(path_);
    EXPECT_EQ(store->find("missing"), std::nullopt);
    EXPECT_TRUE(store->getBool("missing", true));
    EXPECT_EQ(store->getInt("missing", 5), 5);
    EXPECT_EQ(store->getString("missing", "dflt"), "dflt");

    // Each stored value reads back only through the getter of its own type.
    const StoredValue stored[] = {true, 1, std::string("1")};
    // The three values look alike on purpose: true, 1 and "1" would pass for one another if the
    // store converted between types. They share one key, so each round also overwrites a value of
    // another type.
    for (const StoredValue& value : stored) {
        SCOPED_TRACE(value.index());
        // The visitor picks the setter from the type held by the variant. `v` is a const
        // reference, so std::decay_t is needed before its type can be compared with the plain
        // ones.
        std::visit(
            [&](const auto& v) {
                using T = std::decay_t<decltype(v)>;
                if constexpr (std::is_same_v<T, bool>) store->setBool("k", v);
                if constexpr (std::is_same_v<T, int>) store->setInt("k", v);
                if constexpr (std::is_same_v<T, std::string>) store->setString("k", v);
            },
            value);
        // The indexes follow the order of the alternatives in StoredValue: bool, int, string.
        // Changing that order would need the same change here.
        const bool isBool = value.index() == 0, isInt = value.index() == 1,
                   isString = value.index() == 2;
        // Only the getter of the stored type may return the value and the other two must give
        // their defaults. With the int 1 stored, for example, the results are false, 1 and
        // "fallback".
        EXPECT_EQ(store->getBool("k", false), isBool);
        EXPECT_EQ(store->getInt("k", 9), isInt ? 1 : 9);
        EXPECT_EQ(store->getString("k", "fallback"), isString ? "1" : "fallback");
        EXPECT_EQ(store->find("k"), value);
    }
}

TEST_F(SqliteStoreTest, AwkwardStringsAndKeysRoundTrip) {
    // Quotes and SQL text must be stored as plain data, the empty string is valid both as a key
    // and as a value, and the explicit length of 3 keeps the zero byte inside the string.
    const std::pair<std::string, std::string> cases[] = {
        {"empty", ""},
        {"quotes", R"(it's "quoted" \ back)"},
        {"injection", "'); DROP TABLE settings; --"},
        {"unicode", "ünïcödé ✓ 日本語 🧽"},
        {"embedded nul", std::string("a\0b", 3)},
        {"long", std::string(100'000, 'x')},
        {"", "empty key"},
        {"ключ \"с\" 'кавычками'", "unicode key"},
    };
    {
        // All cases are written before the store is closed and are read through a second one, so
        // they come from the file and also show that no key disturbs another.
        auto store = SqliteStore::open(path_);
        for (const auto& [key, value] : cases) store->setString(key, value);
    }
    auto store = SqliteStore::open(path_);
    for (const auto& [key, value] : cases)
        EXPECT_EQ(store->getString(key, "missing"), value) << "key " << key;
}

TEST_F(SqliteStoreTest, DamagedFileIsKeptAsideAndAFreshStoreTakesItsPlace) {
    const std::string valid = validFileBytes();
    std::string pageDamaged = valid;
    // Overwrites bytes 12,288 to 16,383 and leaves the length and the header as they were, so this
    // damage cannot be seen from the start of the file.
    pageDamaged.replace(3 * 4096, 4096, std::string(4096, '\xab'));
    const std::pair<const char*, std::string> cases[] = {
        {"garbage", std::string(3000, '\x5a') + "not a database"},
        {"short text", "hello"},
        {"truncated header", valid.substr(0, 50)},
        {"truncated file", valid.substr(0, 20'000)},
        {"damaged page", pageDamaged},
    };
    for (const auto& [name, bytes] : cases) {
        SCOPED_TRACE(name);
        // Files kept aside by earlier cases are removed first, so that the single one expected
        // below belongs to this case.
        for (const auto& old : keptAside()) fs::remove(old);
        writeFile(path_, bytes);

        engine::LogCapture log;
        auto store = SqliteStore::open(path_);
        const auto aside = keptAside();
        ASSERT_EQ(aside.size(), 1u);
        EXPECT_EQ(readFile(aside[0]), bytes);
        ASSERT_EQ(log.lines().size(), 1u);
        EXPECT_EQ(log.lines()[0].find('\n'), std::string::npos) << log.lines()[0];
        // The closing bracket matters: the name of the file kept aside begins with the store's
        // path, so a search for the path alone would be satisfied by that name. The next check
        // looks for the new name itself.
        EXPECT_NE(log.lines()[0].find(path_ + "]"), std::string::npos) << log.lines()[0];
        EXPECT_NE(log.lines()[0].find(aside[0].string()), std::string::npos) << log.lines()[0];

        EXPECT_EQ(store->path(), path_);
        store->setInt("after", 3);
        // The store is closed before the path is opened again, so the value found afterwards was
        // read from the file that took the damaged one's place.
        store.reset();
        EXPECT_EQ(SqliteStore::open(path_)->find("after"), StoredValue{3});
    }
}

TEST_F(SqliteStoreTest, ASecondDamagedFileDoesNotReplaceTheFirstKeptAside) {
    engine::LogCapture log;
    writeFile(path_, "first garbage");
    // Opening moves the garbage aside and puts a fresh store at the path; closing it at once lets
    // the next write turn that file into garbage again.
    SqliteStore::open(path_).reset();
    writeFile(path_, "second garbage");
    SqliteStore::open(path_).reset();

    std::vector<std::string> contents;
    for (const auto& p : keptAside()) contents.push_back(readFile(p));
    // Neither the names nor their listing order tell which file came first, so only the sorted
    // contents are compared.
    std::sort(contents.begin(), contents.end());
    EXPECT_EQ(contents, (std::vector<std::string>{"first garbage", "second garbage"}));
}

// SQLite treats a file of zero bytes as a new, empty database, so it must be neither logged nor
// kept aside, and it must take writes like any other store.
TEST_F(SqliteStoreTest, AnEmptyFileIsAnEmptyStoreNotDamage) {
    writeFile(path_, "");
    engine::LogCapture log;
    auto store = SqliteStore::open(path_);
    EXPECT_TRUE(log.lines().empty());
    EXPECT_TRUE(keptAside().empty());
    store->setBool("b", true);
    store.reset();
    EXPECT_EQ(SqliteStore::open(path_)->find("b"), StoredValue{true});
}

TEST_F(SqliteStoreTest, UnopenablePathFallsBackToMemory) {
    // A folder at the store's path cannot be opened as a database. It is not moved aside like a
    // damaged file, and an empty path() tells the caller that the store lives in memory.
    fs::create_directory(path_);
    engine::LogCapture log;
    auto store = SqliteStore::open(path_);
    EXPECT_TRUE(log.contains(path_)) << (log.lines().empty() ? "" : log.lines()[0]);
    EXPECT_TRUE(store->path().empty());
    EXPECT_TRUE(fs::is_directory(path_));
    store->setString("still", "works");
    EXPECT_EQ(store->getString("still", ""), "works");
}

// A child writes key i = i in a loop and reports each write once it has returned; it is
// killed at some point past kAtLeast. Everything reported must be there, and nothing may be
// missing but the one write that was under way.
TEST_F(SqliteStoreTest, KilledWriterLosesAtMostTheWriteUnderWay) {
    constexpr int kAtLeast = 3000;  // past SQLite's automatic checkpoint, so it can be hit too
    auto key = [](int i) { return "k" + std::to_string(i); };
    int fds[2];
    ASSERT_EQ(pipe(fds), 0);
    // The fork comes before any store is opened, because an SQLite connection must not be carried
    // across a fork into another process.
    const pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        close(fds[0]);
        auto store = SqliteStore::open(path_);
        for (int i = 0;; ++i) {
            // The number goes into the pipe only after setInt has returned, so a report means that
            // the write was complete from the caller's side. An int is small enough for a pipe to
            // take it whole, so a kill cannot leave half a report.
            store->setInt(key(i), i);
            if (::write(fds[1], &i, sizeof i) != sizeof i) _exit(1);
        }
    }
    // The parent has to give up its copy of the writing end. While it stayed open, the reading
    // loop after the kill would wait forever instead of reaching the end of the pipe.
    close(fds[1]);
    auto nextReport = [&](int& value) {
        return ::read(fds[0], &value, sizeof value) == sizeof value;
    };
    int last = -1;
    // Reading ends once `last` reaches kAtLeast, or earlier if the child died and the pipe ran
    // dry. The checks further down tell these two apart.
    for (int v; last < kAtLeast && nextReport(v);) last = v;
    kill(child, SIGKILL);
    int status = 0;
    waitpid(child, &status, 0);
    // The child may have run ahead of the parent by as many reports as the pipe holds. They count
    // as completed writes too, so `last` must move on to the newest of them.
    for (int v; nextReport(v);) last = v;  // reports still in the pipe
    close(fds[0]);
    ASSERT_TRUE(WIFSIGNALED(status)) << "the writer ended by itself after " << last;
    ASSERT_GE(last, kAtLeast);

    engine::LogCapture log;
    auto store = SqliteStore::open(path_);
    // A killed writer must not be mistaken for a damaged file: opening recovers without a word in
    // the log.
    EXPECT_TRUE(log.lines().empty()) << log.lines()[0];
    for (int i = 0; i <= last; ++i) ASSERT_EQ(store->find(key(i)), StoredValue{i}) << key(i);
    // The kill may have struck after the write of last + 1 was stored but before it was reported,
    // so that key may be there or not. If it is there, its value must be whole.
    if (auto underWay = store->find(key(last + 1))) {
        EXPECT_EQ(*underWay, StoredValue{last + 1});
    }
    // The child could not start on last + 2 without first reporting last + 1, so this key must be
    // absent.
    EXPECT_EQ(store->find(key(last + 2)), std::nullopt);
}

enum class Unwritable { ReadOnlyFolder, FullDisk };

struct UnwritableCase {
    const char* name;
    Unwritable how;
};

// Runs `body` in a child process that cannot write the store's folder: a read-only folder (as
// an ordinary user), or a disk on which no file may grow. Returns the "name=value" lines the
// child reported.
std::map<std::string, std::string> reportFromChild(const fs::path& dir, Unwritable how,
                                                   const std::function<std::string()>& body) {
    // The permissions change in the parent, before the child gives up root. The full disk is a
    // limit on the process instead, so it is set inside the child and ends with it.
    if (how == Unwritable::ReadOnlyFolder) test::makeReadOnly(dir);
    auto report = test::reportFromChild([&] {
        // Exit code 3 marks a child that could not set up its conditions. The caller asserts an
        // exit of "0" first, so such a run fails there and is not taken for a result of the store.
        if (how == Unwritable::ReadOnlyFolder && !test::dropRootRights()) _exit(3);
        if (how == Unwritable::FullDisk && !test::stopFileGrowth()) _exit(3);
        return body();
    });
    // Done once the child has reported, so that the parent can open the store again and remove the
    // folder in TearDown.
    test::makeWritableAgain(dir);
    return report;
}

class UnwritableStore : public SqliteStoreTest,
                        public ::testing::WithParamInterface<UnwritableCase> {};

TEST_P(UnwritableStore, SavedSettingsAreReadAndChangesAreKeptForTheRunOnly) {
    {
        auto store = SqliteStore::open(path_);
        store->setBool("soundState", false);  // the child who turned the music off
        store->setString("moregamelinkget0", "market://details?id=a");
    }
    // Expectations checked inside the child would not reach the parent's test result, so the child
    // only reports what it saw as text, and the parent judges it. The log is captured in the child
    // as well, where the store writes it.
    const auto report = reportFromChild(dir_, GetParam().how, [this] {
        engine::LogCapture log;
        auto store = SqliteStore::open(path_);
        std::ostringstream out;
        out << "path=" << store->path() << "\n";
        // The default is the opposite of the saved value, so a "0" in the report can only come
        // from the file. Bools are printed as 0 or 1.
        out << "sound=" << store->getBool("soundState", true) << "\n";
        out << "link=" << store->getString("moregamelinkget0", "") << "\n";
        // Three changes follow one another, yet the report must show one log line: the store says
        // once that changes are not kept, not at each write.
        store->setBool("soundState", true);
        store->setInt("load", 1);
        store->setBool("MoreAppClick", false);
        out << "soundAfter=" << store->getBool("soundState", false) << "\n";
        out << "load=" << store->getInt("load", 5) << "\n";
        out << "keeps=" << store->keepsChanges() << "\n";
        // The number of lines is reported separately, because repeated "line" names cannot all be
        // kept in the map the parent receives.
        out << "lines=" << log.lines().size() << "\n";
        for (const auto& line : log.lines()) out << "line=" << line << "\n";
        return out.str();
    });
    ASSERT_EQ(report.at("exit"), "0");
    EXPECT_EQ(report.at("path"), path_);
    EXPECT_EQ(report.at("sound"), "0") << "the saved choice is read";
    EXPECT_EQ(report.at("link"), "market://details?id=a");
    EXPECT_EQ(report.at("soundAfter"), "1") << "the run sees its own change";
    EXPECT_EQ(report.at("load"), "1");
    EXPECT_EQ(report.at("keeps"), "0");
    ASSERT_EQ(report.at("lines"), "1") << report.at("line");
    EXPECT_NE(report.at("line").find(path_), std::string::npos) << report.at("line");
    EXPECT_NE(report.at("line").find("kept for this run only"), std::string::npos)
        << report.at("line");

    // Nothing of that run reached the file, and the file is whole.
    engine::LogCapture log;
    auto store = SqliteStore::open(path_);
    EXPECT_TRUE(log.lines().empty()) << log.lines()[0];
    // The child set this to true and read true back, so finding false here shows that its change
    // stayed in its own memory. In the same way "load" must not exist at all.
    EXPECT_EQ(store->find("soundState"), StoredValue{false});
    EXPECT_EQ(store->find("load"), std::nullopt);
    EXPECT_TRUE(keptAside().empty());
}

INSTANTIATE_TEST_SUITE_P(Cases, UnwritableStore,
                         ::testing::Values(UnwritableCase{"ReadOnlyFolder",
                                                          Unwritable::ReadOnlyFolder},
                                           UnwritableCase{"FullDisk", Unwritable::FullDisk}),
                         [](const auto& info) { return std::string(info.param.name); });

// Another program holds the file locked: the first write waits and fails, then the run keeps
// its changes itself instead of waiting and failing at every write.
TEST_F(SqliteStoreTest, AFileLockedElsewhereCostsOneWaitAndOneLine) {
    auto store = SqliteStore::open(path_);
    // This write goes through before the lock is taken, so the file holds false, and the last line
    // of the test can tell it from the true set later.
    store->setBool("soundState", false);
    sqlite3* other = nullptr;
    ASSERT_EQ(sqlite3_open(path_.c_str(), &other), SQLITE_OK);
    // An exclusive transaction on a second connection keeps out other writers until the rollback
    // below, even though both connections belong to one process.
    ASSERT_EQ(sqlite3_exec(other, "BEGIN EXCLUSIVE", nullptr, nullptr, nullptr), SQLITE_OK);
    {
        engine::LogCapture log;
        for (int i = 0; i < 5; ++i) store->setInt("count", i);
        store->setBool("soundState", true);
        EXPECT_EQ(log.lines().size(), 1u);
        EXPECT_TRUE(log.contains("kept for this run only"));
        // The last of the five values is visible although none of them could be written, so reads
        // must see the changes held in memory before what the file says.
        EXPECT_EQ(store->getInt("count", -1), 4);
        EXPECT_TRUE(store->getBool("soundState", false));
        EXPECT_FALSE(store->keepsChanges());
    }
    sqlite3_exec(other, "ROLLBACK", nullptr, nullptr, nullptr);
    sqlite3_close(other);
    // By now the lock is gone and the store is closed, yet the file still holds false: changes
    // kept for the run are not written later, even when the file could take them again.
    store.reset();
    EXPECT_EQ(SqliteStore::open(path_)->find("soundState"), StoredValue{false});
}

}  // namespace
