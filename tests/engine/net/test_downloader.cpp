// The libcurl downloader against a real local server: a picture lands whole under its name
// or not at all, and no temporary file is ever left behind.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <set>
#include <sstream>

#include "engine/core/Log.h"
#include "engine/core/Trace.h"
#include "engine/curl/CurlClients.h"
#include "engine/net/CannedWeb.h"
#include "engine/net/Downloader.h"
#include "engine/net/TestServer.h"
#include "support/TempFolder.h"

namespace fs = std::filesystem;

namespace {

using engine::DownloadError;
using engine::DownloadTask;

using testnet::filesIn;
using testnet::readFile;

// Collects what the callbacks report. The results are counted rather than flagged, so a task
// reported twice, or as both a success and an error, fails the checks.
struct Outcome {
    int successes = 0;
    int errors = 0;
    DownloadTask task;
    DownloadError code{};
    std::string message;
};

// Points both callbacks at one Outcome. They hold it by reference, so it must outlive any
// delivery, and calling this again on the same downloader replaces the earlier pair.
void listen(engine::Downloader& d, Outcome& out) {
    d.setOnFileTaskSuccess([&out](const DownloadTask& t) {
        ++out.successes;
        out.task = t;
    });
    d.setOnTaskError([&out](const DownloadTask& t, DownloadError code, const std::string& m) {
        ++out.errors;
        out.task = t;
        out.code = code;
        out.message = m;
    });
}

class DownloadTest : public ::testing::Test {
  protected:
    // A folder of its own: another build tree's tests may be running the same test now.
    test::TempFolder folder{"bk-download"};
    // Initialised from folder, so it has to stay declared after it.
    fs::path dir = folder.path();
    testnet::TestServer server;
    // 200 * 1024 = 204800 bytes, enough to be cut partway and still leave a sizeable partial body.
    const std::string picture = testnet::randomBytes(200 * 1024, 11);
};

TEST_F(DownloadTest, PictureLandsWholeUnderItsName) {
    server.serve("/pic.jpg", picture, 200, "image/jpeg");
    engine::CurlDownloader downloader;
    Outcome out;
    listen(downloader, out);
    const std::string target = (dir / "moregameName0.jpg").string();

    downloader.createDownloadFileTask(server.url("/pic.jpg"), target, "slot0");
    // The task counts as pending until its result is delivered, and delivery happens only while
    // pumpUntil runs, so this holds however fast the server answers.
    EXPECT_EQ(downloader.pending(), 1u);
    // Waiting for either result lets a failed download end the wait at once, and the check below
    // then prints its message.
    ASSERT_TRUE(testnet::pumpUntil([&] { return out.successes + out.errors > 0; }));

    EXPECT_EQ(out.successes, 1) << out.message;
    EXPECT_EQ(out.task.requestURL, server.url("/pic.jpg"));
    EXPECT_EQ(out.task.storagePath, target);
    EXPECT_EQ(out.task.identifier, "slot0");
    EXPECT_EQ(readFile(target), picture);
    // The folder listing must hold exactly the final name, so a leftover temporary file would show
    // up here as a second entry.
    EXPECT_EQ(filesIn(dir), std::set<std::string>{"moregameName0.jpg"});
    EXPECT_EQ(downloader.pending(), 0u);
    EXPECT_EQ(server.lastUserAgent(), "brightkeep/0.1");
}

// How a case's target becomes a URL: Route is a path on the test server, Refused goes through
// refusedUrl, and Literal is used unchanged.
enum class Where { Route, Refused, Literal };

struct FailCase {
    const char* name;
    Where where;
    std::string target;
    DownloadError code;
    bool oldFileThere;  // a complete earlier picture under the final name must survive
};

// Joins the shared folder, server and picture with a FailCase parameter, so each case starts with
// a fresh folder and server.
class DownloadFailure : public DownloadTest, public ::testing::WithParamInterface<FailCase> {};

// Runs one failing download per case and checks the same promises each time: one error, no
// success, the right code, one log line, and a folder left as it was before the download.
TEST_P(DownloadFailure, LeavesNoPartialFile) {
    const FailCase& c = GetParam();
    // The cut comes after 204800 / 3 = 68266 bytes, so part of the picture has arrived when the
    // transfer breaks.
    server.cut("/cut.jpg", picture, picture.size() / 3);
    server.serve("/gone.jpg", "not here", 404);
    server.hang("/silent.jpg");
    // Literal cases keep this value, as neither branch below applies to them.
    std::string url = c.target;
    if (c.where == Where::Route) url = server.url(c.target);
    if (c.where == Where::Refused) url = testnet::refusedUrl(c.target);

    const fs::path target = dir / "gameName0.jpg";
    // The stream is a temporary that closes at the end of the statement, so the old picture is
    // fully on disk before the download starts.
    if (c.oldFileThere) std::ofstream(target, std::ios::binary) << "old picture";

    // Set up before the download so that its single failure line is caught.
    engine::LogCapture logs;
    engine::CurlDownloader downloader;
    const bool hangs = c.target == "/silent.jpg";
    if (hangs) downloader.setStallTimeout(1);  // keeps the wait short
    Outcome out;
    listen(downloader, out);
    downloader.createDownloadFileTask(url, target.string());
    // The silent route gets a limit worked out from the connect timeout plus the one-second stall,
    // so the test does not give up before the downloader does. The other cases have 15 seconds.
    ASSERT_TRUE(testnet::pumpUntil([&] { return out.successes + out.errors > 0; },
                                   hangs ? testnet::outlasting(downloader.getTimeoutForConnect(), 1)
                                         : std::chrono::milliseconds(std::chrono::seconds(15))));
    // It was the silence that ended it: the server had the request.
    if (hangs) {
        EXPECT_EQ(server.requestsFor(c.target), 1);
    }

    EXPECT_EQ(out.successes, 0);
    EXPECT_EQ(out.errors, 1);
    EXPECT_EQ(out.code, c.code) << out.message;
    // The error callback gets the task as it was asked for, with the URL and the final path, even
    // when the URL was refused outright.
    EXPECT_EQ(out.task.requestURL, url);
    EXPECT_EQ(out.task.storagePath, target.string());
    if (c.oldFileThere) {
        // The earlier picture must keep its bytes as well as its name: a download that wrote
        // straight to the target would already have overwritten it when the cut came.
        EXPECT_EQ(readFile(target), "old picture");
        EXPECT_EQ(filesIn(dir), std::set<std::string>{"gameName0.jpg"});
    } else {
        // The streamed name is evaluated only when the check fails, which means the set has an
        // entry, so begin() can be dereferenced.
        EXPECT_TRUE(filesIn(dir).empty()) << *filesIn(dir).begin();
    }
    // A failure logs exactly one line. The check is fatal because the messages below read the
    // first line.
    ASSERT_EQ(logs.lines().size(), 1u);
    EXPECT_TRUE(logs.contains("DOWNLOAD: ")) << logs.lines()[0];
    EXPECT_TRUE(logs.contains(engine::toString(c.code))) << logs.lines()[0];
    EXPECT_EQ(downloader.pending(), 0u);
}

// The lambda turns each name into part of the test's name, so names must be unique and hold only
// letters, digits and underscores.
INSTANTIATE_TEST_SUITE_P(
    Cases, DownloadFailure,
    ::testing::Values(
        FailCase{"CutMidTransfer", Where::Route, "/cut.jpg", DownloadError::Incomplete, false},
        FailCase{"CutOverAnOldPicture", Where::Route, "/cut.jpg", DownloadError::Incomplete, true},
        FailCase{"NotFound", Where::Route, "/gone.jpg", DownloadError::HttpStatus, false},
        FailCase{"ConnectionRefused", Where::Refused, "/p.jpg", DownloadError::Network, false},
        FailCase{"NeverAnswers", Where::Route, "/silent.jpg", DownloadError::Network, false},
        FailCase{"FileScheme", Where::Literal, "file:///etc/passwd", DownloadError::RefusedUrl,
                 false},
        FailCase{"FtpScheme", Where::Literal, "ftp://127.0.0.1/p.jpg", DownloadError::RefusedUrl,
                 false},
        FailCase{"JavascriptScheme", Where::Literal, "javascript:alert(1)",
                 DownloadError::RefusedUrl, true}),
    [](const auto& info) { return std::string(info.param.name); });

// The server has the picture ready, so the only thing that can go wrong is opening the file: the
// parent folders do not exist, and the downloader reports File instead of creating them.
TEST_F(DownloadTest, MissingFolderIsAFileError) {
    server.serve("/pic.jpg", picture);
    engine::LogCapture logs;
    engine::CurlDownloader downloader;
    Outcome out;
    listen(downloader, out);
    downloader.createDownloadFileTask(server.url("/pic.jpg"), (dir / "no/such/p.jpg").string());
    ASSERT_TRUE(testnet::pumpUntil([&] { return out.successes + out.errors > 0; }));
    EXPECT_EQ(out.errors, 1);
    EXPECT_EQ(out.code, DownloadError::File);
    EXPECT_TRUE(filesIn(dir).empty());
}

TEST_F(DownloadTest, CallbacksInPlaceAtDeliveryAreTheOnesCalled) {
    // A second batch replaces the callbacks while the first batch is still on the wire.
    server.serve("/a.jpg", "a");
    engine::CurlDownloader downloader;
    Outcome first, second;
    listen(downloader, first);
    downloader.createDownloadFileTask(server.url("/a.jpg"), (dir / "a.jpg").string());
    // Nothing has been pumped yet, so the first task is still undelivered when its callbacks are
    // replaced.
    listen(downloader, second);
    // Waits on the pending count rather than on an Outcome, so the wait ends whichever pair of
    // callbacks is called.
    ASSERT_TRUE(testnet::pumpUntil([&] { return downloader.pending() == 0; }));
    EXPECT_EQ(first.successes, 0);
    EXPECT_EQ(second.successes, 1);
}

// Needs no callbacks: the trace alone must show the start and the end of the download.
TEST_F(DownloadTest, TracesStartAndEnd) {
    server.serve("/a.jpg", "a");
    std::ostringstream trace;
    engine::trace::openStream(&trace);
    engine::CurlDownloader downloader;
    const std::string path = (dir / "a.jpg").string();
    downloader.createDownloadFileTask(server.url("/a.jpg"), path);
    ASSERT_TRUE(testnet::pumpUntil([&] { return downloader.pending() == 0; }));
    // Detached before the text is read, as the trace writes through a pointer to this local
    // stream.
    engine::trace::openStream(nullptr);
    const std::string url = server.url("/a.jpg");
    // The pattern leaves out the quote after the path, so it matches whatever follows. The
    // download_done pattern below goes on to require "ok":true.
    EXPECT_NE(trace.str().find(R"("ev":"download","url":")" + url + R"(","path":")" + path),
              std::string::npos)
        << trace.str();
    EXPECT_NE(trace.str().find(R"("ev":"download_done","url":")" + url + R"(","path":")" + path +
                               R"(","ok":true)"),
              std::string::npos)
        << trace.str();
}

// The canned downloader must keep the same promises as the real one: results through the queue,
// and no file for a failure.
TEST_F(DownloadTest, CannedDownloaderWritesThroughThePartFile) {
    auto web = std::make_shared<engine::CannedWeb>();
    web->serve("http://pics.test/a.jpg", "canned bytes");
    // Two kinds of failure are covered: b.jpg answers with status 500, and c.jpg, requested below,
    // is not in the table at all.
    web->serve("http://pics.test/b.jpg", "", 500);
    engine::CannedDownloader downloader(web);
    engine::LogCapture logs;
    // The total covers every downloader in the process, so the test compares against its starting
    // value instead of assuming zero.
    const std::size_t before = engine::Downloader::totalPending();
    int ok = 0, failed = 0;
    downloader.setOnFileTaskSuccess([&](const DownloadTask&) { ++ok; });
    downloader.setOnTaskError(
        [&](const DownloadTask&, DownloadError, const std::string&) { ++failed; });
    downloader.createDownloadFileTask("http://pics.test/a.jpg", (dir / "a.jpg").string());
    downloader.createDownloadFileTask("http://pics.test/b.jpg", (dir / "b.jpg").string());
    downloader.createDownloadFileTask("http://pics.test/c.jpg", (dir / "c.jpg").string());
    EXPECT_EQ(ok + failed, 0);
    EXPECT_EQ(engine::Downloader::totalPending(), before + 3);
    // One run delivers all three results, after which the total is back where it began.
    engine::runMainThreadTasks();
    EXPECT_EQ(engine::Downloader::totalPending(), before);
    EXPECT_EQ(ok, 1);
    EXPECT_EQ(failed, 2);
    EXPECT_EQ(readFile(dir / "a.jpg"), "canned bytes");
    EXPECT_EQ(filesIn(dir), std::set<std::string>{"a.jpg"});
}

TEST_F(DownloadTest, TasksWithTheirOwnCallbacksReportOnlyToThem) {
    auto web = std::make_shared<engine::CannedWeb>();
    web->serve("http://pics.test/a.jpg", "a");
    web->serve("http://pics.test/b.jpg", "", 404);
    web->serve("http://pics.test/c.jpg", "c");
    engine::CannedDownloader downloader(web);
    engine::LogCapture logs;
    std::vector<std::string> heard;
    // Makes a separate set of callbacks that write to the shared list. The label is copied into
    // each lambda because the parameter is gone by the time they run.
    auto batch = [&heard](const std::string& who) {
        auto c = std::make_shared<engine::Downloader::Callbacks>();
        c->onSuccess = [&heard, who](const DownloadTask& t) {
            heard.push_back(who + " ok " + t.identifier);
        };
        c->onError = [&heard, who](const DownloadTask& t, DownloadError, const std::string&) {
            heard.push_back(who + " failed " + t.identifier);
        };
        return c;
    };
    // The test keeps no pointer to the callbacks, so the task itself has to hold them until
    // delivery.
    downloader.createDownloadFileTask("http://pics.test/a.jpg", (dir / "a.jpg").string(), "a",
                                      batch("first"));
    downloader.createDownloadFileTask("http://pics.test/b.jpg", (dir / "b.jpg").string(), "b",
                                      batch("second"));
    // Installed after both batches started, as a later batch would: they must not hear it.
    downloader.setOnFileTaskSuccess(
        [&heard](const DownloadTask& t) { heard.push_back("installed ok " + t.identifier); });
    downloader.setOnTaskError([&heard](const DownloadTask& t, DownloadError, const std::string&) {
        heard.push_back("installed failed " + t.identifier);
    });
    // Passes no callbacks of its own, so it falls back to the installed ones.
    downloader.createDownloadFileTask("http://pics.test/c.jpg", (dir / "c.jpg").string(), "c");
    engine::runMainThreadTasks();
    // Each task is heard exactly once, by its own listener, in the order the tasks were created.
    EXPECT_EQ(heard, (std::vector<std::string>{"first ok a", "second failed b", "installed ok c"}));
}

}  // namespace
