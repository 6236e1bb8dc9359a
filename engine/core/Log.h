// The engine's log: printf-style lines with a level. Standard error shows warnings and errors
// (each distinct warning once per run) and, once the threshold is lowered (`--verbose`),
// debug and info lines too. Every line, whatever its level, is also a "log" trace event
// when a trace is being written, and goes to an installed sink (tests).
#pragma once

#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

enum class LogLevel { Debug, Info, Warning, Error };

// Progress markers and diagnostics for whoever is debugging: hidden unless verbose.
void logDebug(const char* format, ...) __attribute__((format(printf, 1, 2)));
// What a user running from a terminal may like to know; hidden unless verbose.
void logInfo(const char* format, ...) __attribute__((format(printf, 1, 2)));
// Something in the data or the surroundings is wrong and the program goes on (a missing
// picture, a feed that failed). Shown once per distinct line.
void logWarning(const char* format, ...) __attribute__((format(printf, 1, 2)));
// The common case of the engine's own lines, the same as logWarning.
void log(const char* format, ...) __attribute__((format(printf, 1, 2)));
// The program cannot do what was asked (no window, an unreadable script). Always shown.
void logError(const char* format, ...) __attribute__((format(printf, 1, 2)));

const char* logLevelName(LogLevel level);

// Lines below `level` stay off standard error (the trace and a sink still get them). The
// default is Warning; Debug shows everything.
void setLogThreshold(LogLevel level);
LogLevel logThreshold();

// A sink receives every line, of any level, without its newline, instead of standard error.
// An empty function restores standard error.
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
