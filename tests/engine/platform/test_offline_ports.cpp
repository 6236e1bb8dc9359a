/*
 * Sends one request and one download through the platform's ports, checks that both stay pending
 * until the main-thread queue runs, and then checks that a single run delivers exactly one failure
 * to each.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "engine/core/MainThread.h"
#include "engine/platform/Platform.h"
#include "support/TempFolder.h"

namespace {

// Without a network module (a build with no libcurl), the platform still answers: every
// request and download fails through the main-thread queue, and no file appears.
TEST(OfflinePorts, EveryRequestAndDownloadFailsThroughTheQueue) {
    // Clears tasks left by earlier tests, so that the run below delivers only this test's results.
    engine::runMainThreadTasks();
    engine::resetPlatform();
    engine::Platform& p = engine::platform();
    test::TempFolder dir;

    int answers = 0;
    engine::HttpResponse got;
    // Starts out true, so the false seen later can only have come from the delivered response.
    got.succeeded = true;
    p.http->send({"https://feeds.test/mobileGameAd.xml", "feed",
                  [&](engine::HttpClient&, engine::HttpResponse& r) {
                      ++answers;
                      got = r;
                  }});
    auto downloader = p.makeDownloader();
    int downloadErrors = 0;
    engine::DownloadError code{};
    downloader->setOnTaskError(
        [&](const engine::DownloadTask&, engine::DownloadError c, const std::string&) {
            ++downloadErrors;
            code = c;
        });
    // A success would be reported as a test failure on the spot.
    downloader->setOnFileTaskSuccess([](const engine::DownloadTask&) { ADD_FAILURE(); });
    const std::string path = (dir.path() / "a.jpg").string();
    downloader->createDownloadFileTask("https://pics.test/a.jpg", path);

    EXPECT_EQ(answers, 0);  // not before the queue runs
    EXPECT_EQ(p.http->pending(), 1u);
    EXPECT_EQ(downloader->pending(), 1u);
    engine::runMainThreadTasks();

    EXPECT_EQ(answers, 1);
    EXPECT_FALSE(got.succeeded);
    EXPECT_EQ(got.status, 0);
    EXPECT_EQ(got.tag, "feed");
    EXPECT_FALSE(got.error.empty());
    EXPECT_EQ(downloadErrors, 1);
    // The same code as for an unreachable server, so callers need no special case for a build
    // without a network.
    EXPECT_EQ(code, engine::DownloadError::Network);
    EXPECT_EQ(p.http->pending(), 0u);
    EXPECT_EQ(downloader->pending(), 0u);
    EXPECT_TRUE(std::filesystem::is_empty(dir.path()));
}

}  // namespace
