// The log's levels as a terminal sees them: by default only warnings (each distinct one once)
// and errors, everything with the threshold lowered, and every line in the trace either way.
#include <gtest/gtest.h>

#include <sstream>
#include <string>

#include "engine/core/Log.h"
#include "engine/core/Trace.h"

using namespace engine;

namespace {

class Logging : public ::testing::Test {
  protected:
    // The threshold and the trace stream outlast a test, so both are put back here; otherwise a
    // lowered threshold would carry over into the next test.
    void TearDown() override {
        setLogThreshold(LogLevel::Warning);
        trace::openStream(nullptr);
    }
    // Writes the same mix of lines, twice over, and returns what standard error showed.
    static std::string stderrOf(const std::string& tag) {
        ::testing::internal::CaptureStderr();
        // The second pass shows which lines repeat. Nothing here resets which warnings have
        // already been shown, so each caller passes a tag of its own.
        for (int i = 0; i < 2; ++i) {
            logDebug("%s debug %d", tag.c_str(), 1);
            logInfo("%s info", tag.c_str());
            logWarning("%s warning about %s", tag.c_str(), "a.png");
            log("%s plain", tag.c_str());
            logError("%s error", tag.c_str());
        }
        return ::testing::internal::GetCapturedStderr();
    }
};

TEST_F(Logging, ByDefaultWarningsShowOnceEachErrorsAlwaysAndDebugNever) {
    // Pass one gives the warning, the plain line and the error; pass two gives only the error. A
    // plain log() line is thus treated like a warning and held back the second time.
    EXPECT_EQ(stderrOf("quiet"),
              "quiet warning about a.png\nquiet plain\nquiet error\nquiet error\n");
}

TEST_F(Logging, TheDebugThresholdShowsEveryLineAndStillEachWarningOnce) {
    setLogThreshold(LogLevel::Debug);
    EXPECT_EQ(stderrOf("loud"),
              "loud debug 1\nloud info\nloud warning about a.png\nloud plain\nloud error\n"
              "loud debug 1\nloud info\nloud error\n");
}

TEST_F(Logging, TheTraceHasEveryLineWithItsLevelWhateverTheThreshold) {
    std::ostringstream out;
    trace::openStream(&out);
    ::testing::internal::CaptureStderr();
    // The threshold is still Warning, so this line must reach the trace but not standard error.
    logDebug("traced %s", "marker");
    logWarning("traced warning");
    logWarning("traced warning");
    const std::string shown = ::testing::internal::GetCapturedStderr();
    EXPECT_EQ(shown, "traced warning\n");
    const std::string t = out.str();
    EXPECT_NE(t.find("\"ev\":\"log\",\"text\":\"traced marker\",\"level\":\"debug\""),
              std::string::npos)
        << t;
    // The later search starts at first + 1, past this match, so a hit there can only be the second
    // copy.
    const auto first = t.find("\"text\":\"traced warning\",\"level\":\"warning\"");
    ASSERT_NE(first, std::string::npos) << t;
    EXPECT_NE(t.find("\"text\":\"traced warning\"", first + 1), std::string::npos)
        << "the trace keeps repeats";
}

TEST_F(Logging, ACaptureGetsEveryLevelAndLongLinesWhole) {
    LogCapture capture;
    // A formatter that cut lines at any size below 2000 characters would fail the comparison.
    const std::string longText(2000, 'x');
    logDebug("d");
    logError("%s", longText.c_str());
    ASSERT_EQ(capture.lines().size(), 2u);
    EXPECT_EQ(capture.lines()[0], "d");
    EXPECT_EQ(capture.lines()[1], longText);
}

}  // namespace
