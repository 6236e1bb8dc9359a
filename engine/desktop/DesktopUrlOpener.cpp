#include "engine/desktop/DesktopUrlOpener.h"

#include <spawn.h>
#include <sys/wait.h>

#include <cstring>

#include "engine/core/Log.h"
#include "engine/core/Trace.h"
#include "engine/platform/Platform.h"

extern char** environ;

namespace engine::desktop {
DesktopUrlOpener::DesktopUrlOpener(std::string program) : program_(std::move(program)) {}

DesktopUrlOpener::~DesktopUrlOpener() {
    reapFinished();
}

bool DesktopUrlOpener::openAllowed(const std::string& url) {
    return launch(browserUrl(url));
}

bool DesktopUrlOpener::openBundledPage(const std::string& fileUrl) {
    trace::emit("url", {{"url", fileUrl}});
    return launch(fileUrl);
}

bool DesktopUrlOpener::launch(const std::string& target) {
    reapFinished();
    // argv is built by hand: the link is one argument and never seen by a shell.
    std::string program = program_;
    char* argv[] = {program.data(), const_cast<char*>(target.c_str()), nullptr};
    pid_t pid = 0;
    const int err = posix_spawnp(&pid, program_.c_str(), nullptr, nullptr, argv, environ);
    if (err != 0) {
        log("URL: cannot start %s to open \"%s\": %s", program_.c_str(), target.c_str(),
            std::strerror(err));
        return false;
    }
    children_.push_back(pid);
    return true;
}

void DesktopUrlOpener::reapFinished() {
    std::erase_if(children_, [](pid_t pid) { return waitpid(pid, nullptr, WNOHANG) != 0; });
}

void DesktopUrlOpener::waitForChildren() {
    for (pid_t pid : children_) waitpid(pid, nullptr, 0);
    children_.clear();
}

namespace {
class BrowserWebView final : public WebView {
  public:
    void setFrame(Vec2, Size) override {}
    void setScalesPageToFit(bool) override {}
    void close() override {}

  protected:
    // The port has checked the page: a web page, or a file inside the asset folder, which
    // only this opener is trusted with (links from the network never name files).
    void showPage(const std::string& url) override {
        if (assetFileOf(url)) {
            if (auto* opener = dynamic_cast<DesktopUrlOpener*>(platform().urlOpener.get()))
                opener->openBundledPage(url);
            return;
        }
        platform().urlOpener->open(url);
    }
};
}  // namespace

std::unique_ptr<WebView> BrowserWebViewFactory::create() {
    return std::make_unique<BrowserWebView>();
}

}  // namespace engine::desktop
