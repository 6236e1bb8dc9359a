// The desktop backend as a module of its own (brightkeep-desktop.so beside the program), so a
// run that opens no window and draws no picture never loads SDL and its libraries. The one C
// entry point hands out the backend's functions; the module takes the engine itself from the
// program that loads it.
#pragma once

#include <functional>
#include <memory>
#include <string>

#include "engine/desktop/DesktopApp.h"
#include "engine/platform/ScreenCapture.h"

namespace engine::desktop {

// Raised whenever the table changes; the program refuses a module built for another.
inline constexpr int kModuleVersion = 1;

struct ModuleTable {
    int version;
    std::size_t size;  // sizeof(ModuleTable) where the module was built
    bool (*displayAvailable)();
    void (*showMessage)(const std::string& title, const std::string& text);
    int (*run)(const DesktopOptions& options, const std::function<void()>& startGame);
    // The off-screen capture of headless runs (OffscreenCapture).
    std::unique_ptr<ScreenCapture> (*offscreenCapture)(const std::string& fontPath);
};

}  // namespace engine::desktop

extern "C" const engine::desktop::ModuleTable* brightkeep_desktop_module();
