// SQLite behind the key-value store port: one table of (key, type, value) in WAL mode, with
// the two statements prepared once. A file that is not a usable store is kept aside, never lost.
#include "engine/sqlite/SqliteStore.h"

#include <sqlite3.h>

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <ctime>
#include <filesystem>
#include <utility>

#include "engine/core/Log.h"

namespace engine {
namespace {

namespace fs = std::filesystem;

// The type travels with the value, so a key written as a string never reads back as a bool.
// Readable names keep the file self-describing for anyone opening it with the sqlite3 tool.
constexpr const char* kSchema =
    "CREATE TABLE IF NOT EXISTS settings ("
    " key TEXT PRIMARY KEY NOT NULL,"
    " type TEXT NOT NULL CHECK (type IN ('bool', 'int', 'string')),"
    " value NOT NULL"
    ") WITHOUT ROWID";
constexpr const char* kSelect = "SELECT type, value FROM settings WHERE key = ?1";
constexpr const char* kUpsert =
    "INSERT OR REPLACE INTO settings (key, type, value) VALUES (?1, ?2, ?3)";

enum class Type { Bool, Int, String, Unknown };

Type rowType(sqlite3_stmt* row) {
    const auto* t = reinterpret_cast<const char*>(sqlite3_column_text(row, 0));
    if (!t) return Type::Unknown;
    if (std::strcmp(t, "bool") == 0) return Type::Bool;
    if (std::strcmp(t, "int") == 0) return Type::Int;
    if (std::strcmp(t, "string") == 0) return Type::String;
    return Type::Unknown;
}

std::string rowString(sqlite3_stmt* row) {
    const auto* text = reinterpret_cast<const char*>(sqlite3_column_text(row, 1));
    return text ? std::string(text, static_cast<size_t>(sqlite3_column_bytes(row, 1)))
                : std::string();
}

// An empty view may carry a null pointer, which SQLite would bind as NULL instead of "".
void bindText(sqlite3_stmt* stmt, int index, std::string_view text) {
    sqlite3_bind_text(stmt, index, text.data() ? text.data() : "", static_cast<int>(text.size()),
                      SQLITE_STATIC);
}

// Damage to the file itself (or a foreign database in its place) is worth moving aside;
// anything else (no permission, a directory, a disk error) is not the file's fault.
bool isDamage(int code) {
    const int primary = code & 0xff;
    return primary == SQLITE_NOTADB || primary == SQLITE_CORRUPT || primary == SQLITE_ERROR;
}

// "<path>.corrupt-<unix time>", with a counter when that name is taken already.
std::string asideName(const std::string& path) {
    const std::string base = path + ".corrupt-" + std::to_string(std::time(nullptr));
    std::string name = base;
    std::error_code ec;
    for (int n = 2; fs::exists(name, ec); ++n) name = base + "-" + std::to_string(n);
    return name;
}

// A file name as an SQLite URI path: '?', '#' and '%' would end or bend it.
std::string uriPath(const std::string& path) {
    std::string out;
    for (char c : path) {
        if (c == '?' || c == '#' || c == '%') {
            char hex[4];
            std::snprintf(hex, sizeof hex, "%%%02X", static_cast<unsigned char>(c));
            out += hex;
        } else {
            out += c;
        }
    }
    return out;
}

// "ok", or what the integrity check found (one line), or empty when it could not run.
std::string quickCheck(sqlite3* db) {
    sqlite3_stmt* check = nullptr;
    std::string verdict;
    if (sqlite3_prepare_v2(db, "PRAGMA quick_check", -1, &check, nullptr) == SQLITE_OK &&
        sqlite3_step(check) == SQLITE_ROW) {
        const auto* text = reinterpret_cast<const char*>(sqlite3_column_text(check, 0));
        verdict = text ? text : "no verdict";
        std::replace(verdict.begin(), verdict.end(), '\n', ' ');  // keep the log to one line
    }
    sqlite3_finalize(check);
    return verdict;
}

}  // namespace

enum class SqliteStore::Connect { Ok, Damaged, Unusable };

std::unique_ptr<SqliteStore> SqliteStore::open(const std::string& path) {
    std::unique_ptr<SqliteStore> store(new SqliteStore);
    std::error_code ec;
    if (const fs::path parent = fs::path(path).parent_path(); !parent.empty())
        fs::create_directories(parent, ec);

    std::string error;
    Connect result = store->connect(path, error);
    if (result == Connect::Damaged) {
        const std::string aside = asideName(path);
        fs::rename(path, aside, ec);
        if (ec) {
            log("STORE: [%s] is not a usable settings file (%s) and cannot be moved to %s: %s",
                path.c_str(), error.c_str(), aside.c_str(), ec.message().c_str());
        } else {
            // Its journal belongs with it: left here, it would be replayed into the fresh file.
            for (const char* suffix : {"-wal", "-shm"})
                if (fs::exists(path + suffix, ec)) fs::rename(path + suffix, aside + suffix, ec);
            log("STORE: [%s] is not a usable settings file (%s); moved it to %s and started a "
                "fresh one",
                path.c_str(), error.c_str(), aside.c_str());
            result = store->connect(path, error);
        }
    }
    if (result == Connect::Ok) {
        store->path_ = path;
        return store;
    }
    // It cannot be written here, but what was saved (the sound switched off) still counts.
    if (std::string readError; store->connectReadOnly(path, readError) == Connect::Ok) {
        store->path_ = path;
        store->notKept_ = true;
        log("STORE: [%s] cannot be written (%s); the saved settings are read, changes are kept "
            "for this run only",
            path.c_str(), error.c_str());
        return store;
    }
    log("STORE: [%s] cannot be used (%s); settings are kept in memory for this run", path.c_str(),
        error.c_str());
    if (store->connect(":memory:", error) != Connect::Ok)
        log("STORE: no in-memory database either (%s); every read gives its default",
            error.c_str());
    return store;
}

SqliteStore::~SqliteStore() {
    disconnect();
}

SqliteStore::Connect SqliteStore::connect(const std::string& file, std::string& error) {
    disconnect();
    int rc =
        sqlite3_open_v2(file.c_str(), &db_,
                        SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE | SQLITE_OPEN_NOMUTEX, nullptr);
    auto fail = [&](int code) {
        error = db_ ? sqlite3_errmsg(db_) : sqlite3_errstr(code);
        disconnect();
        return isDamage(code) ? Connect::Damaged : Connect::Unusable;
    };
    if (rc != SQLITE_OK) return fail(rc);
    // A second copy of the game writing at the same moment is worth a short wait, not a loss.
    sqlite3_busy_timeout(db_, 250);

    // WAL with NORMAL: each commit reaches the operating system before the call returns, so
    // killing the process loses nothing committed; only a power cut may drop the last few.
    for (const char* pragma : {"PRAGMA journal_mode = WAL", "PRAGMA synchronous = NORMAL"})
        if ((rc = sqlite3_exec(db_, pragma, nullptr, nullptr, nullptr)) != SQLITE_OK)
            return fail(rc);

    // A settings file is a few pages, so the full-page walk of quick_check costs little.
    sqlite3_stmt* check = nullptr;
    rc = sqlite3_prepare_v2(db_, "PRAGMA quick_check", -1, &check, nullptr);
    if (rc == SQLITE_OK) rc = sqlite3_step(check);
    if (rc == SQLITE_ROW) {
        const auto* verdict = reinterpret_cast<const char*>(sqlite3_column_text(check, 0));
        if (!verdict || std::strcmp(verdict, "ok") != 0) {
            error = std::string("integrity check: ") + (verdict ? verdict : "no verdict");
            std::replace(error.begin(), error.end(), '\n', ' ');  // keep the log to one line
            sqlite3_finalize(check);
            disconnect();
            return Connect::Damaged;
        }
        rc = SQLITE_OK;
    }
    sqlite3_finalize(check);
    if (rc != SQLITE_OK) return fail(rc);

    if ((rc = sqlite3_exec(db_, kSchema, nullptr, nullptr, nullptr)) != SQLITE_OK) return fail(rc);
    // A table of that name with other columns (a foreign file) fails here, as damage.
    for (auto [sql, stmt] : {std::pair{kSelect, &select_}, std::pair{kUpsert, &upsert_}})
        if ((rc = sqlite3_prepare_v3(db_, sql, -1, SQLITE_PREPARE_PERSISTENT, stmt, nullptr)) !=
            SQLITE_OK)
            return fail(rc);
    return Connect::Ok;
}

SqliteStore::Connect SqliteStore::connectReadOnly(const std::string& file, std::string& error) {
    // Plain first; a WAL file whose side files cannot be made beside it (read-only folder, full
    // disk) opens only as immutable, which is safe as no other copy of the game writes it.
    for (const std::string& name : {file, "file:" + uriPath(file) + "?immutable=1"}) {
        disconnect();
        int rc =
            sqlite3_open_v2(name.c_str(), &db_,
                            SQLITE_OPEN_READONLY | SQLITE_OPEN_URI | SQLITE_OPEN_NOMUTEX, nullptr);
        if (rc == SQLITE_OK) {
            const std::string verdict = quickCheck(db_);
            if (verdict == "ok") {
                rc = sqlite3_prepare_v3(db_, kSelect, -1, SQLITE_PREPARE_PERSISTENT, &select_,
                                        nullptr);
                if (rc == SQLITE_OK) return Connect::Ok;
            }
            error = verdict.empty() || verdict == "ok" ? sqlite3_errmsg(db_)
                                                       : "integrity check: " + verdict;
        } else {
            error = db_ ? sqlite3_errmsg(db_) : sqlite3_errstr(rc);
        }
    }
    disconnect();
    return Connect::Unusable;
}

void SqliteStore::stopKeeping(std::string_view key, const std::string& why) {
    notKept_ = true;
    // Each later write tries the file once; waiting on a lock at every tap would stall the game.
    if (db_) sqlite3_busy_timeout(db_, 0);
    if (std::exchange(toldNotKept_, true)) return;
    log("STORE: [%s] writing \"%.*s\" failed: %s; changes are kept for this run only, until the "
        "file takes a write again",
        where(), static_cast<int>(key.size()), key.data(), why.c_str());
}

void SqliteStore::disconnect() {
    sqlite3_finalize(select_);
    sqlite3_finalize(upsert_);
    select_ = upsert_ = nullptr;
    sqlite3_close(db_);
    db_ = nullptr;
}

template <class Use>
bool SqliteStore::lookup(std::string_view key, Use&& use) {
    if (!select_) return false;
    bindText(select_, 1, key);
    const int rc = sqlite3_step(select_);
    if (rc == SQLITE_ROW) {
        use(rowType(select_), select_);
    } else if (rc != SQLITE_DONE) {
        log("STORE: [%s] reading \"%.*s\" failed: %s", where(), static_cast<int>(key.size()),
            key.data(), sqlite3_errmsg(db_));
    }
    sqlite3_reset(select_);
    return rc == SQLITE_ROW;
}

bool SqliteStore::getBool(std::string_view key, bool fallback) {
    if (auto it = unsaved_.find(key); it != unsaved_.end()) {
        const bool* b = std::get_if<bool>(&it->second);
        return b ? *b : fallback;
    }
    lookup(key, [&](Type type, sqlite3_stmt* row) {
        if (type == Type::Bool) fallback = sqlite3_column_int(row, 1) != 0;
    });
    return fallback;
}

int SqliteStore::getInt(std::string_view key, int fallback) {
    if (auto it = unsaved_.find(key); it != unsaved_.end()) {
        const int* i = std::get_if<int>(&it->second);
        return i ? *i : fallback;
    }
    lookup(key, [&](Type type, sqlite3_stmt* row) {
        if (type == Type::Int) fallback = sqlite3_column_int(row, 1);
    });
    return fallback;
}

std::string SqliteStore::getString(std::string_view key, std::string_view fallback) {
    if (auto it = unsaved_.find(key); it != unsaved_.end()) {
        const std::string* text = std::get_if<std::string>(&it->second);
        return text ? *text : std::string(fallback);
    }
    std::string result(fallback);
    lookup(key, [&](Type type, sqlite3_stmt* row) {
        if (type == Type::String) result = rowString(row);
    });
    return result;
}

std::optional<StoredValue> SqliteStore::find(std::string_view key) {
    if (auto it = unsaved_.find(key); it != unsaved_.end()) return it->second;
    std::optional<StoredValue> result;
    lookup(key, [&](Type type, sqlite3_stmt* row) {
        switch (type) {
            case Type::Bool:
                result = sqlite3_column_int(row, 1) != 0;
                break;
            case Type::Int:
                result = sqlite3_column_int(row, 1);
                break;
            case Type::String:
                result = rowString(row);
                break;
            case Type::Unknown:
                break;
        }
    });
    return result;
}

bool SqliteStore::upsert(std::string_view key, const StoredValue& value, std::string& why) {
    bindText(upsert_, 1, key);
    if (const bool* b = std::get_if<bool>(&value)) {
        sqlite3_bind_text(upsert_, 2, "bool", -1, SQLITE_STATIC);
        sqlite3_bind_int(upsert_, 3, *b ? 1 : 0);
    } else if (const int* i = std::get_if<int>(&value)) {
        sqlite3_bind_text(upsert_, 2, "int", -1, SQLITE_STATIC);
        sqlite3_bind_int(upsert_, 3, *i);
    } else {
        sqlite3_bind_text(upsert_, 2, "string", -1, SQLITE_STATIC);
        bindText(upsert_, 3, std::get<std::string>(value));
    }
    const bool written = sqlite3_step(upsert_) == SQLITE_DONE;
    if (!written) why = sqlite3_errmsg(db_);
    sqlite3_reset(upsert_);
    return written;
}

bool SqliteStore::writeUnsaved() {
    std::string why;
    if (sqlite3_exec(db_, "BEGIN IMMEDIATE", nullptr, nullptr, nullptr) != SQLITE_OK) return false;
    bool written = true;
    for (auto it = unsaved_.begin(); written && it != unsaved_.end(); ++it)
        written = upsert(it->first, it->second, why);
    if (written && sqlite3_exec(db_, "COMMIT", nullptr, nullptr, nullptr) == SQLITE_OK) {
        unsaved_.clear();
        notKept_ = false;
        sqlite3_busy_timeout(db_, 250);
        return true;
    }
    sqlite3_exec(db_, "ROLLBACK", nullptr, nullptr, nullptr);
    return false;
}

void SqliteStore::write(std::string_view key, const StoredValue& value) {
    // A read-only file has no upsert: its changes live in memory for the run.
    if (notKept_ || !upsert_) {
        if (notKept_) unsaved_.insert_or_assign(std::string(key), value);
        if (notKept_ && upsert_) writeUnsaved();
        return;
    }
    // Outside any transaction, the step commits on its own: the write is kept when it returns.
    // A failed one (disk full, the file locked elsewhere past the busy wait) is kept in memory,
    // and written with the first later write that gets through.
    std::string why;
    if (upsert(key, value, why)) return;
    stopKeeping(key, why);
    unsaved_.insert_or_assign(std::string(key), value);
}

}  // namespace engine
