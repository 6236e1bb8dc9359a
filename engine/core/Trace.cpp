/*
 * Builds each event as a JSON object and writes it as one flushed line to the current stream. That
 * stream is either a file owned by the trace state or one borrowed from the caller, and writing
 * goes through the same pointer for both. The first failed write turns tracing off and is
 * remembered until closing reports it.
 */
#include "engine/core/Trace.h"

#include <cmath>
#include <fstream>
#include <memory>
#include <nlohmann/json.hpp>

#include "engine/core/Log.h"

namespace engine::trace {
namespace {
engine::detail::TraceState& state() {
    return context().trace;
}

nlohmann::ordered_json toJson(const Value& v) {
    return std::visit(
        [](const auto& x) -> nlohmann::ordered_json {
            using T = std::decay_t<decltype(x)>;
            if constexpr (std::is_same_v<T, std::nullptr_t>) {
                return nullptr;
            } else if constexpr (std::is_same_v<T, std::string_view>) {
                return std::string(x);
            } else {
                return x;
            }
        },
        v);
}
}  // namespace

void detail::write(std::string_view ev, std::initializer_list<Field> fields) {
    engine::detail::TraceState& s = state();
    if (!s.out) return;
    const double t = s.clock ? s.clock() : 0.0;
    nlohmann::ordered_json line;
    // Rounded to milliseconds: 1.23456 becomes 1235 after scaling, then 1.235.
    line["t"] = std::round(t * 1000.0) / 1000.0;
    line["ev"] = ev;
    // Fields follow "t" and "ev" in the order given; one using either of those keys would
    // overwrite it.
    for (const Field& f : fields) line[std::string(f.key)] = toJson(f.value);
    (*s.out) << line.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace) << '\n';
    // Flushing now lets the check below see a failed write at this event, not at some later one.
    s.out->flush();
    if (!*s.out && !s.failed) {
        // A trace with holes would tell whoever reads it a wrong story: stop, and say so.
        s.failed = true;
        // Must be cleared before logError, which emits a trace event of its own while tracing is
        // enabled and would re-enter this function.
        s.enabled = false;
        logError("TRACE: cannot write the trace file %s: the trace stops here",
                 s.path.empty() ? "(stream)" : s.path.c_str());
    }
}

bool open(const std::string& path) {
    auto file = std::make_unique<std::ofstream>(path, std::ios::trunc);
    if (!*file) {
        log("TRACE: cannot write the trace file %s", path.c_str());
        return false;
    }
    // The state is touched only once the new file is open, so a failed open leaves a running trace
    // in place.
    engine::detail::TraceState& s = state();
    s.file = std::move(file);
    s.out = s.file.get();
    s.path = path;
    s.failed = false;
    s.enabled = true;
    return true;
}

void openStream(std::ostream* out) {
    engine::detail::TraceState& s = state();
    s.file.reset();
    s.out = out;
    s.path.clear();
    s.failed = false;
    s.enabled = out != nullptr;
}

bool close() {
    engine::detail::TraceState& s = state();
    if (s.out) s.out->flush();
    bool ok = !s.failed && (!s.out || *s.out);
    if (s.file) {
        // Closed explicitly because the destructor would hide an error from the last write.
        s.file->close();
        ok = ok && !s.file->fail();
    }
    s.enabled = false;
    s.out = nullptr;
    s.file.reset();
    s.failed = false;
    return ok;
}

}  // namespace engine::trace
