// Feeds arbitrary bodies to both feed response handlers over the canned network, then lets
// the picture downloads they start finish, so the whole path from body to stored keys runs.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>

#include "engine/assets/FileUtils.h"
#include "engine/core/Log.h"
#include "engine/core/MainThread.h"
#include "engine/net/CannedWeb.h"
#include "engine/platform/Platform.h"
#include "promotion/Promotion.h"
#include "promotion/PromotionConfig.h"

namespace {
std::shared_ptr<engine::CannedWeb> g_web;
}

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    engine::setLogSink([](std::string_view) {});
    // Downloaded pictures go to BK_FUZZ_DIR (scripts/fuzz.sh keeps it in the build folder).
    const char* dir = std::getenv("BK_FUZZ_DIR");
    std::string folder = dir ? dir : "";
    if (folder.empty()) {
        char made[] = "/tmp/bk_fuzz_XXXXXX";
        if (!::mkdtemp(made)) std::abort();
        folder = made;
    }
    engine::FileUtils::instance().setWritablePath(folder);

    g_web = std::make_shared<engine::CannedWeb>();
    // Picture URLs a fuzzed feed can point at (they are in the dictionary).
    g_web->serve("http://pics.test/0.jpg", "picture");
    g_web->serve("http://pics.test/1.jpg", "", 500);
    g_web->fail("http://pics.test/2.jpg");
    engine::platform().http = std::make_unique<engine::CannedHttpClient>(g_web);
    engine::platform().makeDownloader = [] {
        return std::make_unique<engine::CannedDownloader>(g_web);
    };
    PromotionConfig::setFeedHost("http://feeds.test/");
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    // A fresh store each time, so that what one input stored never hides a fault of the next.
    engine::platform().store = std::make_unique<engine::MemoryStore>();
    Promotion& promotion = *Promotion::getInstance();

    for (int feed = 0; feed < 2; ++feed) {
        engine::HttpResponse response;
        response.url = "http://feeds.test/feed.xml";
        response.tag = "Get Response";
        response.succeeded = true;
        response.status = 200;
        response.body.assign(data, data + size);
        if (feed == 0)
            promotion.onHttpRequestCompletedMoreApps(*engine::platform().http, response);
        else
            promotion.onHttpRequestCompletedBigBanner(*engine::platform().http, response);
    }
    engine::runMainThreadTasks();
    if (engine::pendingMainThreadTasks() != 0) std::abort();
    return 0;
}
