// The ports the running game talks to. A backend fills them in at start; each starts as a
// harmless stand-in (memory store, silent audio, recording opener, no network, ...).
#pragma once

#include <functional>
#include <memory>

#include "engine/net/Downloader.h"
#include "engine/net/HttpClient.h"
#include "engine/platform/AudioPlayer.h"
#include "engine/platform/HostActivity.h"
#include "engine/platform/KeyValueStore.h"
#include "engine/platform/ScreenCapture.h"
#include "engine/platform/UrlOpener.h"
#include "engine/platform/WebView.h"

namespace engine {

struct Platform {
    std::unique_ptr<KeyValueStore> store = std::make_unique<MemoryStore>();
    std::unique_ptr<AudioPlayer> audio = std::make_unique<SilentAudioPlayer>();
    std::unique_ptr<UrlOpener> urlOpener = std::make_unique<RecordingUrlOpener>();
    std::unique_ptr<WebViewFactory> webViews = std::make_unique<RecordingWebViewFactory>();
    std::unique_ptr<ScreenCapture> screenCapture = std::make_unique<NullScreenCapture>();
    std::unique_ptr<HostActivity> host = std::make_unique<RecordingHostActivity>();
    // No network until a backend installs one (the native builds: engine/curl); tests swap
    // in CannedHttpClient / CannedDownloader.
    std::unique_ptr<HttpClient> http = std::make_unique<OfflineHttpClient>();
    std::function<std::unique_ptr<Downloader>()> makeDownloader = [] {
        return std::make_unique<OfflineDownloader>();
    };
};

// The context's ports (engine/core/Context.h).
Platform& platform();
// Back to the stand-ins (tests).
void resetPlatform();

}  // namespace engine
