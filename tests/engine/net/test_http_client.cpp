// The libcurl HTTP client against a real local server: answers, failures, hangs, refused
// schemes, and delivery on the main thread in order.
#include <gtest/gtest.h>

#include <sstream>
#include <thread>

#include "engine/core/Log.h"
#include "engine/core/Trace.h"
#include "engine/curl/CurlClients.h"
#include "engine/net/CannedWeb.h"
#include "engine/net/HttpClient.h"
#include "engine/net/TestServer.h"

namespace {

using engine::HttpClient;
using engine::HttpResponse;

// Keeps a copy of the response, since the callback is only lent a reference and the checks run
// after it has returned.
struct Received {
    bool called = false;
    HttpResponse response;
    std::thread::id thread;
};

// Builds a request whose callback fills in the given Received. It is captured by reference, so it
// must outlive the delivery.
engine::HttpRequest requestTo(std::string url, Received& into) {
    return {std::move(url), "Get Response", [&into](HttpClient&, HttpResponse& r) {
                into.called = true;
                into.response = r;
                into.thread = std::this_thread::get_id();
            }};
}

// Copies by range, not as a C string, so zero bytes in the random body are kept and the whole
// length is compared.
std::string text(const std::vector<char>& body) {
    return {body.begin(), body.end()};
}

// Route is a path on the test server, Refused goes through refusedUrl, and Literal is sent exactly
// as written.
enum class Where { Route, Refused, Literal };

struct GetCase {
    const char* name;
    Where where;
    std::string target;  // a route on the server, or the whole URL for Literal
    bool ok;
    int status;
    std::string body;     // expected body, checked when ok or when non-empty
    const char* logPart;  // a fragment of the log line on failure
};

class HttpGet : public ::testing::TestWithParam<GetCase> {
  protected:
    // Sets up the routes that the cases name. "/missing" is deliberately not among them, which is
    // what makes it a 404.
    void SetUp() override {
        server.serve("/feed.xml", "<name>Tidy Town</name>", 200, "text/xml");
        server.serve("/broken", "boom", 500);
        server.hang("/silent");
        server.serve("/noise", testnet::randomBytes(64 * 1024, 7));
    }
    testnet::TestServer server;
};

// Whatever happens, the caller gets exactly one kind of answer: a response carrying its own URL
// and tag, with the outcome in succeeded, status and error.
TEST_P(HttpGet, DeliversWhatTheServerDid) {
    const GetCase& c = GetParam();
    std::string url = c.target;
    if (c.where == Where::Route) url = server.url(c.target);
    if (c.where == Where::Refused) url = testnet::refusedUrl(c.target);

    engine::LogCapture logs;
    engine::CurlHttpClient client;
    if (c.target == "/silent") client.setStallTimeout(1);  // keeps the wait short
    Received got;
    client.send(requestTo(url, got));
    // A request stays pending until its callback has been delivered. This is true even for a
    // refused URL, whose failure also waits for the pump.
    EXPECT_EQ(client.pending(), 1u);
    ASSERT_TRUE(testnet::pumpUntil([&] { return got.called; }));

    EXPECT_EQ(got.response.succeeded, c.ok);
    // Status 0 means that no HTTP answer came at all, as with a refused connection, a silent
    // server or a URL that was never fetched.
    EXPECT_EQ(got.response.status, c.status);
    EXPECT_EQ(got.response.url, url);
    EXPECT_EQ(got.response.tag, "Get Response");
    // A failed request is checked too when a body is expected: the 500 case must still hand over
    // "boom".
    if (c.ok || !c.body.empty()) {
        EXPECT_EQ(text(got.response.body), c.body);
    }
    EXPECT_EQ(client.pending(), 0u);
    if (c.ok) {
        EXPECT_TRUE(got.response.error.empty());
        // A success logs nothing, while a failure below logs exactly one line.
        EXPECT_TRUE(logs.lines().empty());
        EXPECT_EQ(server.lastUserAgent(), "brightkeep/0.1");
    } else {
        EXPECT_FALSE(got.response.error.empty());
        ASSERT_EQ(logs.lines().size(), 1u);
        EXPECT_TRUE(logs.contains("HTTP: GET ")) << logs.lines()[0];
        EXPECT_TRUE(logs.contains(c.logPart)) << logs.lines()[0];
    }
}

// The expected log text for every URL turned away before any transfer: other schemes, a missing
// host and an empty string.
const char* kOnlyHttp = "only http and https URLs are fetched";

// RandomBytes can state its body here because randomBytes gives the same bytes for the same size
// and seed as in SetUp. For a refused connection and a silent server the log fragment is just a
// piece of the URL, as the exact error wording is left open.
INSTANTIATE_TEST_SUITE_P(
    Cases, HttpGet,
    ::testing::Values(
        GetCase{"GoodFeed", Where::Route, "/feed.xml", true, 200, "<name>Tidy Town</name>", ""},
        GetCase{"RandomBytes", Where::Route, "/noise", true, 200,
                testnet::randomBytes(64 * 1024, 7), ""},
        GetCase{"ServerError", Where::Route, "/broken", false, 500, "boom", "HTTP status 500"},
        GetCase{"NotFound", Where::Route, "/missing", false, 404, "", "HTTP status 404"},
        GetCase{"ConnectionRefused", Where::Refused, "/feed.xml", false, 0, "", "127.0.0.1"},
        GetCase{"NeverAnswers", Where::Route, "/silent", false, 0, "", "/silent"},
        GetCase{"FileScheme", Where::Literal, "file:///etc/passwd", false, 0, "", kOnlyHttp},
        GetCase{"FtpScheme", Where::Literal, "ftp://127.0.0.1/feed.xml", false, 0, "", kOnlyHttp},
        GetCase{"JavascriptScheme", Where::Literal, "javascript:alert(1)", false, 0, "", kOnlyHttp},
        GetCase{"NoHost", Where::Literal, "http:///feed.xml", false, 0, "", kOnlyHttp},
        GetCase{"Empty", Where::Literal, "", false, 0, "", kOnlyHttp}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(HttpClientDelivery, CallbacksRunOnlyOnTheMainThreadInOrder) {
    testnet::TestServer server;
    for (int i = 0; i < 5; ++i) server.serve("/n" + std::to_string(i), std::to_string(i));

    engine::runMainThreadTasks();      // nothing left over from earlier tests
    engine::CurlHttpClient client(1);  // one worker: transfers finish in the order sent
    std::vector<std::string> order;
    std::vector<std::thread::id> threads;
    for (int i = 0; i < 5; ++i) {
        client.send(
            {server.url("/n" + std::to_string(i)), "", [&](HttpClient& from, HttpResponse& r) {
                 // The callback is handed the very client that sent the request.
                 EXPECT_EQ(&from, &client);
                 order.push_back(text(r.body));
                 threads.push_back(std::this_thread::get_id());
             }});
    }
    // Every transfer is done and waiting on the queue, yet nothing ran behind our back.
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(15);
    // Only watches the queue's length and never runs it, so all five results pile up undelivered.
    // The deadline keeps a lost transfer from hanging the test.
    while (engine::pendingMainThreadTasks() < 5 && std::chrono::steady_clock::now() < deadline)
        std::this_thread::sleep_for(std::chrono::milliseconds(2));
    EXPECT_TRUE(order.empty());
    // A finished transfer still counts as pending until its callback has run.
    EXPECT_EQ(client.pending(), 5u);

    // One run delivers all five, in the order they were queued.
    engine::runMainThreadTasks();
    EXPECT_EQ(order, (std::vector<std::string>{"0", "1", "2", "3", "4"}));
    for (auto id : threads) EXPECT_EQ(id, std::this_thread::get_id());
    EXPECT_EQ(client.pending(), 0u);
}

// The client goes away between the moment its answer is queued and the moment the queue runs. The
// callback must then not be called, since it would be given a reference to a dead client.
TEST(HttpClientDelivery, ResponseForADestroyedClientIsDropped) {
    testnet::TestServer server;
    server.serve("/a", "a");
    bool called = false;
    engine::runMainThreadTasks();
    // The total is shared by all clients in the process, so only the change from here is compared.
    const std::size_t before = HttpClient::totalPending();
    {
        engine::CurlHttpClient client;
        client.send({server.url("/a"), "", [&](HttpClient&, HttpResponse&) { called = true; }});
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(15);
        // Waits until the answer is really in the queue. Leaving the scope sooner would test a
        // cancelled transfer instead.
        while (engine::pendingMainThreadTasks() == 0 && std::chrono::steady_clock::now() < deadline)
            std::this_thread::sleep_for(std::chrono::milliseconds(2));
    }
    EXPECT_EQ(HttpClient::totalPending(), before);  // settling never waits for it
    // The queued task is still there and runs now, but must find that its client is gone.
    engine::runMainThreadTasks();
    EXPECT_FALSE(called);
}

// Uses a 503 answer so that the end event has to show both the failure and the status.
TEST(HttpClientDelivery, TracesStartAndEnd) {
    testnet::TestServer server;
    server.serve("/t", "x", 503);
    std::ostringstream out;
    engine::trace::openStream(&out);
    engine::LogCapture logs;
    engine::CurlHttpClient client;
    bool called = false;
    client.send({server.url("/t"), "", [&](HttpClient&, HttpResponse&) { called = true; }});
    ASSERT_TRUE(testnet::pumpUntil([&] { return called; }));
    // Detached before the text is read, as the trace writes through a pointer to this local
    // stream.
    engine::trace::openStream(nullptr);

    const std::string url = server.url("/t");
    EXPECT_NE(out.str().find(R"("ev":"http","url":")" + url + "\""), std::string::npos)
        << out.str();
    EXPECT_NE(out.str().find(R"("ev":"http_done","url":")" + url + R"(","ok":false,"status":503)"),
              std::string::npos)
        << out.str();
}

// The canned client must behave like the real one towards its callers: nothing is called from
// within send, and the answers come in order.
TEST(CannedHttpClient, AnswersFromItsTableThroughTheQueue) {
    auto web = std::make_shared<engine::CannedWeb>();
    web->serve("http://feeds.test/a.xml", "<name>A</name>");
    web->serve("http://feeds.test/down", "", 502);
    engine::CannedHttpClient client(web);
    engine::LogCapture logs;

    const std::size_t before = HttpClient::totalPending();
    std::vector<std::pair<int, bool>> got;
    auto record = [&](HttpClient&, HttpResponse& r) { got.emplace_back(r.status, r.succeeded); };
    client.send({"http://feeds.test/a.xml", "", record});
    client.send({"http://feeds.test/down", "", record});
    client.send({"http://feeds.test/unknown", "", record});
    // The answers are known at once, yet none may arrive before the queue runs.
    EXPECT_TRUE(got.empty());
    EXPECT_EQ(client.pending(), 3u);
    EXPECT_EQ(HttpClient::totalPending(), before + 3);
    engine::runMainThreadTasks();
    // A URL missing from the table reads as a network failure, with status 0, while the 502 keeps
    // its status but does not succeed.
    EXPECT_EQ(got, (std::vector<std::pair<int, bool>>{{200, true}, {502, false}, {0, false}}));
    EXPECT_EQ(client.pending(), 0u);
    EXPECT_EQ(HttpClient::totalPending(), before);
    // One line for each of the two failures and none for the success.
    EXPECT_EQ(logs.lines().size(), 2u);
}

}  // namespace
