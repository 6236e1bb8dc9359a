#include "engine/platform/WebView.h"

#include <cctype>
#include <filesystem>

#include "engine/assets/FileUtils.h"
#include "engine/core/Log.h"
#include "engine/core/Trace.h"
#include "engine/net/Url.h"

namespace engine {
namespace {

class RecordingWebView final : public WebView {
  public:
    void setFrame(Vec2, Size) override {}
    void setScalesPageToFit(bool) override {}
    void close() override {}

  protected:
    void showPage(const std::string&) override {}
};

constexpr std::string_view kFileScheme = "file://";

int hexValue(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
}

// The path of a "file://" URL with its escapes undone; nothing when an escape is broken or
// stands for a NUL, or the URL names another host.
std::optional<std::string> decodedPath(std::string_view url) {
    // The caller must have checked the scheme already, since its length is cut off unseen.
    // Removing 9 characters drops "localhost" but keeps the slash, so the path stays absolute.
    std::string_view rest = url.substr(kFileScheme.size());
    if (net::startsWithNoCase(rest, "localhost/")) rest.remove_prefix(9);
    if (rest.empty() || rest.front() != '/') return std::nullopt;
    std::string path;
    for (std::size_t i = 0; i < rest.size(); ++i) {
        if (rest[i] != '%') {
            path += rest[i];
            continue;
        }
        // Both digits must be present: "/%4" is refused, while "/%41" gives 4 * 16 + 1 = 65, the
        // letter A.
        if (i + 2 >= rest.size()) return std::nullopt;
        const int hi = hexValue(rest[i + 1]), lo = hexValue(rest[i + 2]);
        if (hi < 0 || lo < 0 || (hi == 0 && lo == 0)) return std::nullopt;
        path += static_cast<char>(hi * 16 + lo);
        i += 2;
    }
    return path;
}

}  // namespace

std::string WebView::fileUrlOf(std::string_view absolutePath) {
    static constexpr char kHex[] = "0123456789ABCDEF";
    std::string url(kFileScheme);
    for (char c : absolutePath) {
        // The unsigned byte keeps isalnum defined and the kHex index within 0 to 15; a space,
        // 0x20, becomes "%20".
        const auto b = static_cast<unsigned char>(c);
        if (std::isalnum(b) || c == '/' || c == '-' || c == '.' || c == '_' || c == '~') {
            url += c;
        } else {
            url += '%';
            url += kHex[b >> 4];
            url += kHex[b & 15];
        }
    }
    return url;
}

std::optional<std::string> WebView::assetFileOf(std::string_view url) {
    if (!net::startsWithNoCase(url, kFileScheme)) return std::nullopt;
    const auto path = decodedPath(url);
    if (!path) return std::nullopt;
    namespace fs = std::filesystem;
    std::error_code ec;
    // canonical fails for a path that does not exist, and resolves links and ".." so that the
    // comparison below sees where the file really is. The root needs the same treatment, or a link
    // in its own path would make every part comparison fail.
    const fs::path file = fs::canonical(*path, ec);
    if (ec || !fs::is_regular_file(file, ec)) return std::nullopt;
    const fs::path root = fs::canonical(FileUtils::instance().assetRoot(), ec);
    if (ec) return std::nullopt;
    // Inside means below the root, compared part by part ("/assets-old" is not in "/assets").
    auto r = root.begin();
    auto f = file.begin();
    for (; r != root.end(); ++r, ++f)
        if (f == file.end() || *r != *f) return std::nullopt;
    return file.string();
}

bool WebView::loadUrl(const std::string& url) {
    trace::emit("webview", {{"url", url}});
    if (net::isFetchableUrl(url) || assetFileOf(url)) {
        showPage(url);
        return true;
    }
    log("WEBVIEW: refused to show \"%s\": only http and https pages and the pages in the asset "
        "folder are shown",
        net::printableUrl(url).c_str());
    return false;
}

std::unique_ptr<WebView> RecordingWebViewFactory::create() {
    return std::make_unique<RecordingWebView>();
}

}  // namespace engine
