// Links and web pages on the desktop: handed to the user's browser through xdg-open, started
// directly (no shell) with the link as its one argument. Store links open the store's web page.
#pragma once

#include <sys/types.h>

#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/platform/UrlOpener.h"
#include "engine/platform/WebView.h"

namespace engine::desktop {

class DesktopUrlOpener final : public UrlOpener {
  public:
    // `program` is looked up on PATH unless it holds a "/".
    explicit DesktopUrlOpener(std::string program = "xdg-open");
    ~DesktopUrlOpener() override;

    // Opens a page bundled with the game, a "file://" URL the web view port has found inside
    // the asset folder (the port's scheme check refuses files); traced as a "url" event.
    bool openBundledPage(const std::string& fileUrl);

    // Waits for every program started so far (tests; the opener also collects finished ones
    // as it goes, so none lingers as a zombie).
    void waitForChildren();

  protected:
    bool openAllowed(const std::string& url) override;

  private:
    bool launch(const std::string& target);
    void reapFinished();
    std::string program_;
    std::vector<pid_t> children_;
};

// A web view that shows the page in the browser (bundled pages as files): there is no page
// inside the window to close, so close() only forgets it.
class BrowserWebViewFactory final : public WebViewFactory {
  public:
    std::unique_ptr<WebView> create() override;
};

}  // namespace engine::desktop
