/*
 * Each logging call becomes one formatted line, which goes under the log mutex either to the
 * installed sink or through the threshold and repeat checks to standard error. The same line is
 * then offered to the trace after the mutex is released. The sink, the threshold and the set of
 * warnings already shown live in the context, so a capture works by swapping the sink there.
 */
#include "engine/core/Log.h"

#include <cstdarg>
#include <cstdio>
#include <mutex>

#include "engine/core/Context.h"
#include "engine/core/Trace.h"

namespace engine {
namespace {

detail::LogState& state() {
    return context().log;
}

std::string format(const char* fmt, va_list args) {
    char small[512];
    va_list copy;
    // The first vsnprintf uses up `args`, so a second pass for a long line needs its own copy.
    va_copy(copy, args);
    const int needed = std::vsnprintf(small, sizeof small, fmt, args);
    std::string line;
    if (needed < 0) {
        line = fmt;
    } else if (static_cast<size_t>(needed) < sizeof small) {
        line.assign(small, static_cast<size_t>(needed));
    } else {
        // The extra byte holds the terminator vsnprintf writes: a 600-character line is sized to
        // 601, filled, then cut back to 600.
        line.resize(static_cast<size_t>(needed) + 1);
        std::vsnprintf(line.data(), line.size(), fmt, copy);
        line.resize(static_cast<size_t>(needed));
    }
    va_end(copy);
    return line;
}

void write(LogLevel level, const char* fmt, va_list args) {
    const std::string line = format(fmt, args);
    detail::LogState& s = state();
    {
        std::lock_guard lock(s.mutex);
        // A warning is remembered only when it passes the threshold, so one hidden now can still
        // be shown once later.
        if (s.sink) {
            s.sink(line);
        } else if (level >= s.threshold &&
                   (level != LogLevel::Warning || s.warned.insert(line).second)) {
            std::fprintf(stderr, "%s\n", line.c_str());
        }
    }
    // A failing trace write calls logError and so comes back into this function, which takes the
    // mutex again.
    if (trace::enabled()) trace::emit("log", {{"text", line}, {"level", logLevelName(level)}});
}

}  // namespace

// va_start must name the last fixed parameter of the variadic function itself, hence a macro;
// there `format` is that parameter and hides the helper above.
#define BK_LOG_AT(level)        \
    va_list args;               \
    va_start(args, format);     \
    write(level, format, args); \
    va_end(args)

void logDebug(const char* format, ...) {
    BK_LOG_AT(LogLevel::Debug);
}
void logInfo(const char* format, ...) {
    BK_LOG_AT(LogLevel::Info);
}
void logWarning(const char* format, ...) {
    BK_LOG_AT(LogLevel::Warning);
}
void log(const char* format, ...) {
    BK_LOG_AT(LogLevel::Warning);
}
void logError(const char* format, ...) {
    BK_LOG_AT(LogLevel::Error);
}

#undef BK_LOG_AT

const char* logLevelName(LogLevel level) {
    switch (level) {
        case LogLevel::Debug:
            return "debug";
        case LogLevel::Info:
            return "info";
        case LogLevel::Warning:
            return "warning";
        case LogLevel::Error:
            return "error";
    }
    return "warning";
}

void setLogThreshold(LogLevel level) {
    std::lock_guard lock(state().mutex);
    state().threshold = level;
}

LogLevel logThreshold() {
    std::lock_guard lock(state().mutex);
    return state().threshold;
}

void setLogSink(LogSink sink) {
    std::lock_guard lock(state().mutex);
    state().sink = std::move(sink);
}

LogCapture::LogCapture() {
    std::lock_guard lock(state().mutex);
    previous_ = std::move(state().sink);
    state().sink = [this](std::string_view line) { lines_.emplace_back(line); };
}

// Nested captures must end in reverse order of creation, since each puts back the sink it found.
LogCapture::~LogCapture() {
    std::lock_guard lock(state().mutex);
    state().sink = std::move(previous_);
}

bool LogCapture::contains(std::string_view fragment) const {
    for (const auto& l : lines_)
        if (l.find(fragment) != std::string::npos) return true;
    return false;
}

}  // namespace engine
