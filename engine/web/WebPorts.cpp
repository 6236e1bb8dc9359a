/*
 * Carries the engine's storage, sound, network, link, web view and capture requests to the page's
 * script through Module.bk, which must be set up before any of these objects is used. Stored
 * values are read once at construction, then served from memory and written through on each
 * change. A transfer leaves its callback in a table under a number; the script answers later
 * through bk_web_fetch_done with that number, and the callback is taken out and run. A capture
 * waits in the same spirit until frameShown is called.
 */
#include "engine/web/WebPorts.h"

#include <emscripten.h>

#include <cstdio>
#include <cstdlib>
#include <nlohmann/json.hpp>
#include <unordered_map>

#include "engine/assets/FileUtils.h"
#include "engine/core/Log.h"
#include "engine/director/Director.h"
#include "engine/director/Viewport.h"
#include "engine/net/PartFile.h"
#include "engine/platform/AudioMix.h"

// The browser's half: Module.bk, set up by the page's script (app.js) before the game starts.
// clang-format off
EM_JS(char*, bk_js_store_all, (), {
    return allocateUTF8(JSON.stringify(Module.bk.storeAll()));
});
EM_JS(int, bk_js_store_set, (const char* key, const char* value), {
    return Module.bk.storeSet(UTF8ToString(key), UTF8ToString(value)) ? 1 : 0;
});
EM_JS(void, bk_js_music, (const char* path, int loop), {
    Module.bk.music(UTF8ToString(path), loop !== 0);
});
EM_JS(void, bk_js_music_volume, (float volume), { Module.bk.musicVolume(volume); });
EM_JS(void, bk_js_mix, (float music, float effects, float voices, float underVoice,
                        float ceiling, float release), {
    Module.bk.mix(music, effects, voices, underVoice, ceiling, release);
});
EM_JS(void, bk_js_effect, (unsigned id, const char* path, int loop, float pitch, float pan,
                           float gain, int voice), {
    Module.bk.effect(id, UTF8ToString(path), loop !== 0, pitch, pan, gain, voice !== 0);
});
EM_JS(void, bk_js_stop_effects, (), { Module.bk.stopEffects(); });
// Returns at once; the outcome comes back through bk_web_fetch_done with the same id.
EM_JS(void, bk_js_fetch, (int id, const char* url, int connect, int stall, int limit), {
    Module.bk.fetch(id, UTF8ToString(url), connect, stall, limit);
});
// The hook is optional: a page that sets no bkKeepFiles gets no call.
EM_JS(void, bk_js_keep_files, (), {
    if (Module.bkKeepFiles) Module.bkKeepFiles();
});
EM_JS(int, bk_js_open_tab, (const char* url), {
    return Module.bk.openTab(UTF8ToString(url)) ? 1 : 0;
});
EM_JS(int, bk_js_save_png, (const char* name, int x, int y, int width, int height), {
    return Module.bk.savePng(UTF8ToString(name), x, y, width, height) ? 1 : 0;
});
// clang-format on

namespace engine::web {

namespace {

// Put before each key in the page's store and stripped again on loading, so entries that others
// keep there are passed over.
constexpr const char* kKeyPrefix = "brightkeep.";

std::string toHex(const std::string& bytes) {
    static constexpr char kDigits[] = "0123456789abcdef";
    std::string out;
    out.reserve(bytes.size() * 2);
    // Unsigned matters: a byte such as 0xC3 would be negative as a signed char and index outside
    // kDigits. Here it gives "c3".
    for (unsigned char c : bytes) {
        out += kDigits[c >> 4];
        out += kDigits[c & 15];
    }
    return out;
}

// Undoes toHex and accepts just what that writes: an odd length, a capital digit or any other
// character refuses the whole text.
std::optional<std::string> fromHex(const std::string& hex) {
    if (hex.size() % 2) return std::nullopt;
    auto digit = [](char c) -> int {
        if (c >= '0' && c <= '9') return c - '0';
        if (c >= 'a' && c <= 'f') return c - 'a' + 10;
        return -1;
    };
    std::string out;
    out.reserve(hex.size() / 2);
    for (std::size_t i = 0; i < hex.size(); i += 2) {
        const int hi = digit(hex[i]), lo = digit(hex[i + 1]);
        if (hi < 0 || lo < 0) return std::nullopt;
        out += static_cast<char>(hi << 4 | lo);
    }
    return out;
}

// Writes an object with a single member whose key names the type, so decode can give back the same
// type: true becomes {"bool":true} and 7 becomes {"int":7}.
std::string encode(const StoredValue& value) {
    nlohmann::json j;
    if (const bool* b = std::get_if<bool>(&value))
        j["bool"] = *b;
    else if (const int* i = std::get_if<int>(&value))
        j["int"] = *i;
    else
        j["string"] = std::get<std::string>(value);
    // dump throws on text that is not valid UTF-8. A bool or an int cannot cause that, so the
    // catch may take the value as a string.
    try {
        return j.dump();
    } catch (const nlohmann::json::type_error&) {
        // Not UTF-8 (a feed's answer is kept as it came): kept byte for byte as hex digits.
        return nlohmann::json{{"bytes", toHex(std::get<std::string>(value))}}.dump();
    }
}

std::optional<StoredValue> decode(const std::string& text) {
    // With exceptions off, broken text gives a discarded value, which is not an object and is
    // refused by the next test.
    const nlohmann::json j = nlohmann::json::parse(text, nullptr, false);
    if (!j.is_object() || j.size() != 1) return std::nullopt;
    if (j.contains("bool") && j["bool"].is_boolean()) return j["bool"].get<bool>();
    if (j.contains("int") && j["int"].is_number_integer()) {
        // Read as 64 bits first, so 3000000000 is refused by the range test instead of being cut
        // down to some other int.
        const auto n = j["int"].get<long long>();
        if (n >= INT32_MIN && n <= INT32_MAX) return static_cast<int>(n);
    }
    if (j.contains("string") && j["string"].is_string()) return j["string"].get<std::string>();
    if (j.contains("bytes") && j["bytes"].is_string())
        if (auto bytes = fromHex(j["bytes"].get<std::string>())) return *bytes;
    return std::nullopt;
}

// The sound's file, or empty (said once per name, as the desktop says it).
std::string soundPath(const std::string& file) {
    // Misses are remembered too, as empty paths, which is what keeps the message to one per name
    // and saves repeated lookups.
    static std::unordered_map<std::string, std::string> found;
    auto it = found.find(file);
    if (it != found.end()) return it->second;
    std::string path = FileUtils::instance().fullPath(file);
    if (path.empty())
        log("AUDIO: [%s] not found in the asset folders; it stays silent", file.c_str());
    return found[file] = path;
}

// Transfers under way, by the id the page's script hands back.
struct PendingFetch {
    std::function<void(int status, std::vector<char> body, std::string error)> done;
};
// Built on first use, so it does not depend on the order in which globals are initialised.
std::unordered_map<int, PendingFetch>& pending() {
    static std::unordered_map<int, PendingFetch> p;
    return p;
}
// Counts up with each transfer, so a late answer does not reach the callback of a newer one.
int g_nextFetch = 1;

void startFetch(const std::string& url, int connect, int stall, std::size_t limit,
                std::function<void(int, std::vector<char>, std::string)> done) {
    const int id = g_nextFetch++;
    // Entered before the script is called, so that an answer finds its callback however soon it
    // comes.
    pending()[id] = {std::move(done)};
    bk_js_fetch(id, url.c_str(), connect, stall, static_cast<int>(limit));
}

}  // namespace

void finishFetch(int id, int status, const char* body, int length, const char* error) {
    auto it = pending().find(id);
    // An id already answered, or not known, is ignored, so each callback runs at most once.
    if (it == pending().end()) return;
    // Taken out of the table before it runs: the callback may start another transfer, which
    // changes the table and could invalidate the iterator.
    PendingFetch p = std::move(it->second);
    pending().erase(it);
    std::vector<char> bytes;
    // Copies the script's bytes, so the callback owns its data. A null body or a length of 0 gives
    // an empty one.
    if (body && length > 0) bytes.assign(body, body + length);
    p.done(status, std::move(bytes), error ? error : "");
}

// Loads every readable value under the prefix into memory. One bad entry is logged and left out
// without losing the others; if the whole answer is not an object, the store starts empty.
LocalStore::LocalStore() {
    char* all = bk_js_store_all();
    const nlohmann::json j = nlohmann::json::parse(all ? all : "{}", nullptr, false);
    // The script allocated this text on the C heap, so it is freed here, once parsing has made its
    // own copy.
    std::free(all);
    if (!j.is_object()) return;
    const std::string prefix = kKeyPrefix;
    for (const auto& [key, value] : j.items()) {
        if (key.rfind(prefix, 0) != 0 || !value.is_string()) continue;
        if (auto v = decode(value.get<std::string>()))
            values_[key.substr(prefix.size())] = *v;
        else
            log("STORE: the page's stored value of %s cannot be read; it is left out", key.c_str());
    }
}

// The fallback serves for a missing key and for a value of another type alike: nothing is
// converted, so an int 1 does not read as true. getInt and getString keep the same rule.
bool LocalStore::getBool(std::string_view key, bool fallback) {
    auto it = values_.find(key);
    const bool* v = it == values_.end() ? nullptr : std::get_if<bool>(&it->second);
    return v ? *v : fallback;
}

int LocalStore::getInt(std::string_view key, int fallback) {
    auto it = values_.find(key);
    const int* v = it == values_.end() ? nullptr : std::get_if<int>(&it->second);
    return v ? *v : fallback;
}

std::string LocalStore::getString(std::string_view key, std::string_view fallback) {
    auto it = values_.find(key);
    const std::string* v = it == values_.end() ? nullptr : std::get_if<std::string>(&it->second);
    return v ? *v : std::string(fallback);
}

std::optional<StoredValue> LocalStore::find(std::string_view key) {
    auto it = values_.find(key);
    if (it == values_.end()) return std::nullopt;
    return it->second;
}

void LocalStore::write(std::string_view key, const StoredValue& value) {
    // Memory is updated first, so the new value can be read during this visit even if the browser
    // refuses it.
    values_[std::string(key)] = value;
    const std::string name = kKeyPrefix + std::string(key);
    // The script is asked on every write, even after a refusal, since a later one may succeed.
    // refusedOnce_ silences just the repeated message.
    if (bk_js_store_set(name.c_str(), encode(value).c_str()) || refusedOnce_) return;
    refusedOnce_ = true;
    log("STORE: the browser refused to keep %s (storage full or not allowed): changes are kept "
        "for this visit only",
        name.c_str());
}

// Hands the shared mix figures to the script once, so the page's levels come from the same
// constants as AudioMix.h.
WebAudioPlayer::WebAudioPlayer() {
    const mix::Gains& g = mix::kGains;
    bk_js_mix(g.music, g.effects, g.voices, g.effectsUnderVoice, mix::kCeiling,
              static_cast<float>(mix::kReleaseSeconds));
}

void WebAudioPlayer::startMusic(const std::string& file, bool loop) {
    // No name and a sound that was not found both reach the script as an empty path. The temporary
    // string lives until the call ends, so its c_str() stays valid.
    bk_js_music(file.empty() ? "" : soundPath(file).c_str(), loop);
}

void WebAudioPlayer::applyMusicVolume(float volume) {
    bk_js_music_volume(volume);
}

void WebAudioPlayer::startEffect(unsigned id, const std::string& file, bool loop, float pitch,
                                 float pan, float gain) {
    const std::string path = soundPath(file);
    // An effect without a file is dropped here, and its id does not reach the script. The layer is
    // chosen from the name the game gave, not from the path found.
    if (!path.empty())
        bk_js_effect(id, path.c_str(), loop, pitch, pan, gain,
                     mix::layerOfEffect(file) == mix::Layer::Voice);
}

void WebAudioPlayer::stopEffects() {
    bk_js_stop_effects();
}

void FetchHttpClient::fetch(Transfer transfer, Finish finish) {
    startFetch(transfer.url, transfer.connectTimeout, transfer.stallTimeout, kMaxBodyBytes,
               [finish](int status, std::vector<char> body, std::string error) {
                   HttpResponse r;
                   r.status = status;
                   // Needs both no transport error and a status from 200 to 299. A 404 without an
                   // error text fails with "HTTP status 404", and its body is dropped.
                   r.succeeded = error.empty() && status >= 200 && status <= 299;
                   if (r.succeeded)
                       r.body = std::move(body);
                   else
                       r.error = error.empty() ? "HTTP status " + std::to_string(status) : error;
                   finish(std::move(r));
               });
}

void FetchDownloader::fetch(Transfer transfer, Finish finish) {
    // Copied for the callback, which runs after this call has returned and `transfer` is gone.
    const std::string path = transfer.storagePath;
    startFetch(transfer.url, transfer.connectTimeout, transfer.stallTimeout, kMaxFileBytes,
               [finish, path](int status, std::vector<char> body, std::string error) {
                   // A transport error is looked at before the status, so a broken transfer is
                   // reported as Network whatever status came with it.
                   if (!error.empty()) return finish({false, DownloadError::Network, error});
                   if (status < 200 || status > 299)
                       return finish({false, DownloadError::HttpStatus,
                                      "HTTP status " + std::to_string(status)});
                   net::PartFile file(path);
                   // Success is reported only after both the write and the commit went through;
                   // either failure passes on the file's own error text.
                   if (!file.write(body.data(), body.size()) || !file.commit())
                       return finish({false, DownloadError::File, file.error()});
                   // Asked for after the commit, so the finished file is in place when the page's
                   // hook runs.
                   bk_js_keep_files();
                   finish({true, DownloadError::Network, {}});
               });
}

bool TabUrlOpener::openAllowed(const std::string& url) {
    // A page cannot open a store's own scheme: its web page instead, as on the desktop.
    return bk_js_open_tab(browserUrl(url).c_str()) != 0;
}

namespace {

// The page opens in a browser tab, which the game does not place, scale or close, so those calls
// do nothing.
class TabWebView final : public WebView {
  public:
    void setFrame(Vec2, Size) override {}
    void setScalesPageToFit(bool) override {}
    void close() override {}

  protected:
    void showPage(const std::string& url) override {
        // A bundled page is served beside the game under its path in the asset folder.
        std::string shown = url;
        if (auto file = assetFileOf(url)) {
            const std::string root = FileUtils::instance().assetRoot();
            // Cuts the asset root and one slash after it, giving an address relative to the game's
            // page: with root "/assets", "/assets/help/a.html" becomes "help/a.html". A root that
            // ends in a slash needs no extra character cut.
            shown = file->substr(
                root.size() + (file->size() > root.size() && (*file)[root.size()] == '/' ? 1 : 0));
        }
        if (!bk_js_open_tab(shown.c_str()))
            log("WEBVIEW: the browser did not open %s (a pop-up blocker?)", shown.c_str());
    }
};

}  // namespace

std::unique_ptr<WebView> TabWebViewFactory::create() {
    return std::make_unique<TabWebView>();
}

// Only notes the request; the picture is saved at the next frameShown. One request is held at a
// time.
void DownloadScreenCapture::captureTo(const std::string& path, Callback done) {
    if (done_) done_(false, path_);  // a newer request replaces one not yet served
    path_ = path;
    done_ = std::move(done);
}

void DownloadScreenCapture::frameShown() {
    if (!done_) return;
    Callback done = std::move(done_);
    // A moved-from std::function may still hold something, so it is cleared by hand; otherwise the
    // next frame could serve the same request again. This comes before the callback runs, which
    // may ask for a new capture.
    done_ = nullptr;
    // Keeps the part after the last slash: "/save/shot.png" gives "shot.png". Without a slash,
    // npos + 1 wraps to 0 and the whole path is the name.
    const std::string name = path_.substr(path_.find_last_of('/') + 1);
    // The game's picture without the page's border around it, as the window's camera takes it.
    const Director& d = Director::instance();
    const Size frame = d.getFrameSize();
    const Viewport v = Viewport::fit(d.getDesignResolution(), frame.width, frame.height);
    // The script takes whole pixels, so the casts drop fractions: 12.7 becomes 12.
    done(bk_js_save_png(name.c_str(), static_cast<int>(v.x), static_cast<int>(v.y),
                        static_cast<int>(v.width), static_cast<int>(v.height)) != 0,
         path_);
}

}  // namespace engine::web

// The script's way back in. C linkage keeps the name plain, and EMSCRIPTEN_KEEPALIVE keeps the
// function in the build although no C++ code calls it.
extern "C" EMSCRIPTEN_KEEPALIVE void bk_web_fetch_done(int id, int status, const char* body,
                                                       int length, const char* error) {
    engine::web::finishFetch(id, status, body, length, error);
}
