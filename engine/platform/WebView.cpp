#include "engine/platform/WebView.h"

#include "engine/core/Trace.h"

namespace engine {
namespace {
class RecordingWebView final : public WebView {
  public:
    void loadUrl(const std::string& url) override { trace::emit("webview", {{"url", url}}); }
    void setFrame(Vec2, Size) override {}
    void setScalesPageToFit(bool) override {}
    void close() override {}
};
}  // namespace

std::unique_ptr<WebView> RecordingWebViewFactory::create() {
    return std::make_unique<RecordingWebView>();
}

}  // namespace engine
