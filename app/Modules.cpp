#include "app/Modules.h"

#include <dlfcn.h>

#include <cstdio>
#include <filesystem>

#include "engine/core/Log.h"
#include "engine/core/MainThread.h"
#include "engine/curl/CurlModule.h"
#include "engine/desktop/DesktopModule.h"

namespace modules {
namespace {

// Opens `file` beside the binary and finds its entry point. The handle is never closed: the
// module's threads and exit handlers live as long as the process.
void* entryOf(const char* file, const char* entry, const char* forWhat) {
    const std::string path = pathOf(file);
    std::error_code ec;
    if (!std::filesystem::exists(path, ec)) {
        std::fprintf(stderr, "brightkeep: %s is missing, so %s\n", path.c_str(), forWhat);
        return nullptr;
    }
    void* handle = dlopen(path.c_str(), RTLD_NOW | RTLD_LOCAL);
    if (!handle) {
        std::fprintf(stderr, "brightkeep: cannot load %s (%s), so %s\n", path.c_str(), dlerror(),
                     forWhat);
        return nullptr;
    }
    void* symbol = dlsym(handle, entry);
    if (!symbol)
        std::fprintf(stderr, "brightkeep: %s has no entry %s, so it is not this program's module\n",
                     path.c_str(), entry);
    return symbol;
}

// The module's table, asked for once a run; null when the module cannot be loaded or its
// table's version or size differs from ours (it was built from other sources).
template <typename Table>
const Table* tableOf(const char* file, const char* entry, const char* forWhat, int version) {
    static bool tried = false;
    static const Table* table = nullptr;
    if (tried) return table;
    tried = true;
    // The entry is called through its own type: the modules' entry points return their table.
    auto get = reinterpret_cast<const Table* (*)()>(entryOf(file, entry, forWhat));
    if (!get) return nullptr;
    const Table* t = get();
    if (!t || t->version != version || t->size != sizeof(Table)) {
        std::fprintf(stderr,
                     "brightkeep: %s was built for another version of the program (module %d, "
                     "program %d): build them together\n",
                     pathOf(file).c_str(), t ? t->version : 0, version);
        return nullptr;
    }
    table = t;
    return table;
}

}  // namespace

std::string pathOf(const std::string& file) {
    std::error_code ec;
    const std::filesystem::path exe = std::filesystem::read_symlink("/proc/self/exe", ec);
    if (ec) return file;
    return (exe.parent_path() / file).string();
}

const engine::desktop::ModuleTable* desktop() {
    return tableOf<engine::desktop::ModuleTable>(
        "brightkeep-desktop.so", "brightkeep_desktop_module",
        "no window opens and no picture is drawn", engine::desktop::kModuleVersion);
}

const engine::CurlModuleTable* curl() {
    return tableOf<engine::CurlModuleTable>("brightkeep-curl.so", "brightkeep_curl_module",
                                            "the feed host cannot be asked",
                                            engine::kCurlModuleVersion);
}

LazyOffscreenCapture::LazyOffscreenCapture(std::string fontPath) : fontPath_(std::move(fontPath)) {}

LazyOffscreenCapture::~LazyOffscreenCapture() = default;

bool LazyOffscreenCapture::writeCurrentFrame(const std::string& path) {
    if (!tried_) {
        tried_ = true;
        if (const auto* module = desktop()) real_ = module->offscreenCapture(fontPath_);
    }
    if (!real_) {
        engine::log("CAPTURE: no picture drawn for %s: the desktop module is not loaded",
                    path.c_str());
        return false;
    }
    return real_->writeCurrentFrame(path);
}

void LazyOffscreenCapture::captureTo(const std::string& path, Callback done) {
    const bool ok = writeCurrentFrame(path);
    engine::postToMainThread([done = std::move(done), ok, path] {
        if (done) done(ok, path);
    });
}

}  // namespace modules
