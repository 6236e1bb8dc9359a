// The persistent key-value store port: typed values that survive restarts, written at once.
// Reads of a missing key (or of a key stored with another type) return the caller's default.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

namespace engine {

using StoredValue = std::variant<bool, int, std::string>;

class KeyValueStore {
  public:
    virtual ~KeyValueStore() = default;

    virtual bool getBool(std::string_view key, bool fallback) = 0;
    virtual int getInt(std::string_view key, int fallback) = 0;
    virtual std::string getString(std::string_view key, std::string_view fallback) = 0;

    // Each write emits a "store" trace event and is durable when the call returns.
    void setBool(std::string_view key, bool value);
    void setInt(std::string_view key, int value);
    void setString(std::string_view key, std::string_view value);

    // The stored value with its type, or nothing (the runner's "get").
    virtual std::optional<StoredValue> find(std::string_view key) = 0;

  protected:
    virtual void write(std::string_view key, const StoredValue& value) = 0;
};

// Keeps values in memory only: for tests and as the fallback when no file can be used.
class MemoryStore final : public KeyValueStore {
  public:
    bool getBool(std::string_view key, bool fallback) override;
    int getInt(std::string_view key, int fallback) override;
    std::string getString(std::string_view key, std::string_view fallback) override;
    std::optional<StoredValue> find(std::string_view key) override;

  protected:
    void write(std::string_view key, const StoredValue& value) override;

  private:
    std::vector<std::pair<std::string, StoredValue>> values_;
};

}  // namespace engine
