// The engine's log: printf-style lines to one sink (standard error unless replaced).
// Every line is also a "log" trace event when a trace is being written.
#pragma once

#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

void log(const char* format, ...) __attribute__((format(printf, 1, 2)));

// A sink receives each line without its newline. An empty function restores standard error.
using LogSink = std::function<void(std::string_view line)>;
void setLogSink(LogSink sink);

// Collects the log lines written while it lives (tests), then restores the previous sink.
class LogCapture {
  public:
    LogCapture();
    ~LogCapture();
    LogCapture(const LogCapture&) = delete;
    LogCapture& operator=(const LogCapture&) = delete;

    const std::vector<std::string>& lines() const { return lines_; }
    bool contains(std::string_view fragment) const;
    void clear() { lines_.clear(); }

  private:
    std::vector<std::string> lines_;
    LogSink previous_;
};

}  // namespace engine
