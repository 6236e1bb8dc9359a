/*
 * Writes typed values through the backend's write hook, and holds the in-memory store. Each setter
 * wraps its value in one StoredValue, which serves both the write and the trace event that follows
 * it. MemoryStore's typed getters all go through find and then test the type it returns.
 */
#include "engine/platform/KeyValueStore.h"

#include "engine/core/Trace.h"

namespace engine {
namespace {
trace::Value traceValue(const StoredValue& v) {
    if (auto b = std::get_if<bool>(&v)) return *b;
    if (auto i = std::get_if<int>(&v)) return std::int64_t{*i};
    return std::get<std::string>(v);
}
void traceWrite(std::string_view key, const StoredValue& v) {
    // The check saves building the event when tracing is off.
    if (trace::enabled()) trace::emit("store", {{"key", key}, {"value", traceValue(v)}});
}
}  // namespace

void KeyValueStore::setBool(std::string_view key, bool value) {
    const StoredValue v{value};
    write(key, v);
    traceWrite(key, v);
}
void KeyValueStore::setInt(std::string_view key, int value) {
    const StoredValue v{value};
    write(key, v);
    traceWrite(key, v);
}
void KeyValueStore::setString(std::string_view key, std::string_view value) {
    const StoredValue v{std::string(value)};
    write(key, v);
    traceWrite(key, v);
}

std::optional<StoredValue> MemoryStore::find(std::string_view key) {
    for (const auto& [k, v] : values_)
        if (k == key) return v;
    return std::nullopt;
}
bool MemoryStore::getBool(std::string_view key, bool fallback) {
    auto v = find(key);
    // The type must match exactly: an int 1 read as a bool gives the fallback, with no conversion.
    auto b = v ? std::get_if<bool>(&*v) : nullptr;
    return b ? *b : fallback;
}
int MemoryStore::getInt(std::string_view key, int fallback) {
    auto v = find(key);
    auto i = v ? std::get_if<int>(&*v) : nullptr;
    return i ? *i : fallback;
}
std::string MemoryStore::getString(std::string_view key, std::string_view fallback) {
    auto v = find(key);
    auto s = v ? std::get_if<std::string>(&*v) : nullptr;
    return s ? *s : std::string(fallback);
}
void MemoryStore::write(std::string_view key, const StoredValue& value) {
    // A key is stored once: a repeated write replaces value and type in place, and a new key goes
    // to the end.
    for (auto& [k, v] : values_) {
        if (k == key) {
            v = value;
            return;
        }
    }
    values_.emplace_back(std::string(key), value);
}

}  // namespace engine
