// The run's trace: one JSON object a line ("t" game seconds, "ev" kind, then fields).
// When no trace is open, enabled() is a single load and emit() returns at once.
#pragma once

#include <cstdint>
#include <functional>
#include <initializer_list>
#include <iosfwd>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

#include "engine/core/Context.h"

namespace engine::trace {

// Strings are views: an event is written before emit() returns, so building one copies
// nothing, and with no trace open nothing is written at all.
using Value =
    std::variant<std::nullptr_t, bool, std::int64_t, double, std::string_view, std::vector<double>>;

struct Field {
    std::string_view key;
    Value value;

    Field(std::string_view k, std::nullptr_t) : key(k), value(nullptr) {}
    Field(std::string_view k, bool v) : key(k), value(v) {}
    Field(std::string_view k, int v) : key(k), value(std::int64_t{v}) {}
    Field(std::string_view k, long v) : key(k), value(std::int64_t{v}) {}
    Field(std::string_view k, long long v) : key(k), value(std::int64_t{v}) {}
    Field(std::string_view k, unsigned v) : key(k), value(std::int64_t{v}) {}
    Field(std::string_view k, float v) : key(k), value(double{v}) {}
    Field(std::string_view k, double v) : key(k), value(v) {}
    Field(std::string_view k, const char* v) : key(k), value(std::string_view(v)) {}
    Field(std::string_view k, std::string_view v) : key(k), value(v) {}
    Field(std::string_view k, const std::string& v) : key(k), value(std::string_view(v)) {}
    Field(std::string_view k, std::vector<double> v) : key(k), value(std::move(v)) {}
    Field(std::string_view k, Value v) : key(k), value(std::move(v)) {}
};

namespace detail {
void write(std::string_view ev, std::initializer_list<Field> fields);
}  // namespace detail

inline bool enabled() {
    return context().trace.enabled;
}

inline void emit(std::string_view ev, std::initializer_list<Field> fields = {}) {
    if (enabled()) detail::write(ev, fields);
}

// Starts writing to the file (replacing it); false with a log line when it cannot be opened.
bool open(const std::string& path);
// Writes to a stream the caller keeps alive (tests); nullptr stops tracing.
void openStream(std::ostream* out);
// Stops tracing; false when some event could not be written (a full disk, /dev/full), which
// is logged once when it happens. Tracing stops at the first such failure.
bool close();

}  // namespace engine::trace
