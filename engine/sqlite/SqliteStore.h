// The key-value store kept in one SQLite file: every write is its own committed transaction,
// so a process killed in the middle of a stream of writes loses at most the write under way.
#pragma once

#include <map>
#include <memory>
#include <string>

#include "engine/platform/KeyValueStore.h"

struct sqlite3;
struct sqlite3_stmt;

namespace engine {

class SqliteStore final : public KeyValueStore {
  public:
    // Never fails. A file that is not a usable store is moved aside to
    // "<path>.corrupt-<unix time>" (one log line names both paths) and a fresh store is made
    // at `path`. A file that can be read but not written (a read-only folder, a full disk) is
    // opened read-only: its values are read, and changes are kept for this run only (logged
    // once). When no file can be used at all, the values live in memory for this run.
    static std::unique_ptr<SqliteStore> open(const std::string& path);

    ~SqliteStore() override;
    SqliteStore(const SqliteStore&) = delete;
    SqliteStore& operator=(const SqliteStore&) = delete;

    bool getBool(std::string_view key, bool fallback) override;
    int getInt(std::string_view key, int fallback) override;
    std::string getString(std::string_view key, std::string_view fallback) override;
    std::optional<StoredValue> find(std::string_view key) override;

    // The file in use; empty when the values are kept in memory only.
    const std::string& path() const { return path_; }
    // False while changes do not reach the file: it was opened read-only, or a write failed
    // (disk full, the file locked by another program). The run then reads its changes from
    // memory. After a failed write each later one tries the file once more without waiting
    // for it; the first that gets through writes every change kept meanwhile with it, and the
    // file is used again as before. A read-only file stays so for the run.
    bool keepsChanges() const { return !notKept_; }

  protected:
    void write(std::string_view key, const StoredValue& value) override;

  private:
    enum class Connect;  // Ok, Damaged (worth moving aside) or Unusable

    SqliteStore() = default;
    // Opens and checks the database; on failure `error` says why.
    Connect connect(const std::string& file, std::string& error);
    // Opens it for reading only, checked the same way; Ok or Unusable.
    Connect connectReadOnly(const std::string& file, std::string& error);
    void stopKeeping(std::string_view key, const std::string& why);
    // Binds and steps the upsert; false with SQLite's message in `why` when it failed.
    bool upsert(std::string_view key, const StoredValue& value, std::string& why);
    // Writes every change kept in memory in one transaction; true when they all reached the
    // file, which then takes changes again.
    bool writeUnsaved();
    void disconnect();
    // Looks the key up; calls `use(type, statement)` on a found row. False when absent.
    template <class Use>
    bool lookup(std::string_view key, Use&& use);
    const char* where() const { return path_.empty() ? "memory" : path_.c_str(); }

    sqlite3* db_ = nullptr;
    sqlite3_stmt* select_ = nullptr;
    sqlite3_stmt* upsert_ = nullptr;
    std::string path_;
    bool notKept_ = false;
    bool toldNotKept_ = false;  // the failure is said once a run
    // This run's changes when they cannot reach the file; read before the file.
    std::map<std::string, StoredValue, std::less<>> unsaved_;
};

}  // namespace engine
