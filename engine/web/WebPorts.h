// The ports over the browser: localStorage, Web Audio, fetch, new tabs, a PNG download, and a
// host that answers and traces. The page's script (library.js) does the browser's half.
#pragma once

#include <functional>
#include <map>
#include <memory>
#include <string>

#include "engine/net/Downloader.h"
#include "engine/net/HttpClient.h"
#include "engine/platform/AudioPlayer.h"
#include "engine/platform/HostActivity.h"
#include "engine/platform/KeyValueStore.h"
#include "engine/platform/ScreenCapture.h"
#include "engine/platform/UrlOpener.h"
#include "engine/platform/WebView.h"

namespace engine::web {

// Every value under "brightkeep." in localStorage, read once at start. A write the browser
// refuses (quota, private browsing) keeps the value for the session, said once.
class LocalStore final : public KeyValueStore {
  public:
    LocalStore();
    bool getBool(std::string_view key, bool fallback) override;
    int getInt(std::string_view key, int fallback) override;
    std::string getString(std::string_view key, std::string_view fallback) override;
    std::optional<StoredValue> find(std::string_view key) override;

  protected:
    void write(std::string_view key, const StoredValue& value) override;

  private:
    std::map<std::string, StoredValue, std::less<>> values_;
    bool refusedOnce_ = false;
};

// Music, effects and voices from the same MP3s, decoded once by the browser, mixed by the
// game's layer gains with a limiter on the sum.
class WebAudioPlayer final : public AudioPlayer {
  public:
    WebAudioPlayer();

  protected:
    void startMusic(const std::string& file, bool loop) override;
    void applyMusicVolume(float volume) override;
    void startEffect(unsigned id, const std::string& file, bool loop, float pitch, float pan,
                     float gain) override;
    void stopEffects() override;
};

class FetchHttpClient final : public HttpClient {
  protected:
    void fetch(Transfer transfer, Finish finish) override;
};

// Fetches into the page's file system through the same part-file path as the native one.
class FetchDownloader final : public Downloader {
  protected:
    void fetch(Transfer transfer, Finish finish) override;
};

class TabUrlOpener final : public UrlOpener {
  protected:
    bool openAllowed(const std::string& url) override;
};

// A web view shows its page in a new tab; the bundled pages are served beside the game.
class TabWebViewFactory final : public WebViewFactory {
  public:
    std::unique_ptr<WebView> create() override;
};

// The picture is the canvas after the next frame, offered as a PNG download.
class DownloadScreenCapture final : public ScreenCapture {
  public:
    void frameShown() override;

  protected:
    void captureTo(const std::string& path, Callback done) override;

  private:
    std::string path_;
    Callback done_;
};

// The browser has no advertisement host: calls are answered and traced (by the base class).
class PageHostActivity final : public RecordingHostActivity {};

// A fetch's answer from the page's script.
void finishFetch(int id, int status, const char* body, int length, const char* error);

}  // namespace engine::web
