/*
 * Exposes the desktop backend through one constant table of function pointers, returned by an
 * unmangled, visible entry point.
 */
#include "engine/desktop/DesktopModule.h"

#include "engine/desktop/OffscreenCapture.h"

namespace engine::desktop {
namespace {

std::unique_ptr<ScreenCapture> makeOffscreenCapture(const std::string& fontPath) {
    return std::make_unique<OffscreenCapture>(fontPath);
}

// Filled by position: the entries must keep the order of ModuleTable's fields.
constexpr ModuleTable kTable = {
    kModuleVersion, sizeof(ModuleTable),   &displayAvailable, &showMessage,
    &run,           &makeOffscreenCapture,
};

}  // namespace
}  // namespace engine::desktop

extern "C" __attribute__((visibility("default"))) const engine::desktop::ModuleTable*
brightkeep_desktop_module() {
    return &engine::desktop::kTable;
}
