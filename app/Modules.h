// The program's optional modules, loaded from beside the binary the first time they are
// needed: the desktop backend (a window, or a headless picture) and the libcurl network (a feed
// host). A run that needs neither loads neither, and none of their libraries.
#pragma once

#include <memory>
#include <string>

#include "engine/platform/ScreenCapture.h"

namespace engine {
struct CurlModuleTable;
namespace desktop {
struct ModuleTable;
}
}  // namespace engine

namespace modules {

// The module's functions, or null once a line naming the file and the reason went to
// standard error (said once a run).
const engine::desktop::ModuleTable* desktop();
const engine::CurlModuleTable* curl();

// Where a module of that file name is looked for: the folder of the running binary.
std::string pathOf(const std::string& file);

// A capture for headless runs that loads the desktop module at its first picture and draws
// with its off-screen capture; without the module every capture fails, logged.
class LazyOffscreenCapture final : public engine::ScreenCapture {
  public:
    explicit LazyOffscreenCapture(std::string fontPath);
    ~LazyOffscreenCapture() override;
    bool writeCurrentFrame(const std::string& path) override;

  protected:
    void captureTo(const std::string& path, Callback done) override;

  private:
    std::string fontPath_;
    bool tried_ = false;
    std::unique_ptr<engine::ScreenCapture> real_;
};

}  // namespace modules
