// The embedded web view port. The game owns a WebView node-like handle and removes it on close.
#pragma once

#include <memory>
#include <string>

#include "engine/core/Geometry.h"

namespace engine {

class WebView {
  public:
    virtual ~WebView() = default;
    virtual void loadUrl(const std::string& url) = 0;
    virtual void setFrame(Vec2 center, Size size) = 0;
    virtual void setScalesPageToFit(bool fit) = 0;
    virtual void close() = 0;  // removed from the screen; idempotent
};

class WebViewFactory {
  public:
    virtual ~WebViewFactory() = default;
    virtual std::unique_ptr<WebView> create() = 0;
};

// Shows nothing; loadUrl traces a "webview" event.
class RecordingWebViewFactory final : public WebViewFactory {
  public:
    std::unique_ptr<WebView> create() override;
};

}  // namespace engine
