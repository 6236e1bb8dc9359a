// The embedded web view port. The game owns a WebView node-like handle and removes it on close.
#pragma once

#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "engine/core/Geometry.h"

namespace engine {

class WebView {
  public:
    virtual ~WebView() = default;

    // Traces a "webview" event, then shows the page if it is one a web view may show: an
    // http or https page, or a "file://" page inside the asset folder (the pages bundled
    // with the game). Anything else is refused with one log line; false.
    bool loadUrl(const std::string& url);

    virtual void setFrame(Vec2 center, Size size) = 0;
    virtual void setScalesPageToFit(bool fit) = 0;
    virtual void close() = 0;  // removed from the screen; idempotent

    // "file://" and the absolute path, with every byte outside letters, digits and "/-._~"
    // percent-encoded (a folder with a space in its name stays one link).
    static std::string fileUrlOf(std::string_view absolutePath);
    // The file a "file://" URL names, when it exists and lies inside the asset folder once
    // links and ".." are resolved; else nothing.
    static std::optional<std::string> assetFileOf(std::string_view url);

  protected:
    virtual void showPage(const std::string& url) = 0;
};

class WebViewFactory {
  public:
    virtual ~WebViewFactory() = default;
    virtual std::unique_ptr<WebView> create() = 0;
};

// Shows nothing; what was loaded is in the trace.
class RecordingWebViewFactory final : public WebViewFactory {
  public:
    std::unique_ptr<WebView> create() override;
};

}  // namespace engine
