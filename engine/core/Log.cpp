#include "engine/core/Log.h"

#include <cstdarg>
#include <cstdio>

#include "engine/core/Trace.h"

namespace engine {
namespace {
LogSink& currentSink() {
    static LogSink sink;
    return sink;
}
}  // namespace

void log(const char* format, ...) {
    char small[512];
    va_list args;
    va_start(args, format);
    va_list copy;
    va_copy(copy, args);
    const int needed = std::vsnprintf(small, sizeof small, format, args);
    va_end(args);
    std::string line;
    if (needed < 0) {
        line = format;
    } else if (static_cast<size_t>(needed) < sizeof small) {
        line.assign(small, static_cast<size_t>(needed));
    } else {
        line.resize(static_cast<size_t>(needed) + 1);
        std::vsnprintf(line.data(), line.size(), format, copy);
        line.resize(static_cast<size_t>(needed));
    }
    va_end(copy);

    if (LogSink& sink = currentSink()) {
        sink(line);
    } else {
        std::fprintf(stderr, "%s\n", line.c_str());
    }
    if (trace::enabled()) trace::emit("log", {{"text", line}});
}

void setLogSink(LogSink sink) {
    currentSink() = std::move(sink);
}

LogCapture::LogCapture() : previous_(currentSink()) {
    currentSink() = [this](std::string_view line) { lines_.emplace_back(line); };
}

LogCapture::~LogCapture() {
    currentSink() = std::move(previous_);
}

bool LogCapture::contains(std::string_view fragment) const {
    for (const auto& l : lines_)
        if (l.find(fragment) != std::string::npos) return true;
    return false;
}

}  // namespace engine
