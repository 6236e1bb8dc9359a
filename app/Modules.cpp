#include "app/Modules.h"

#include <dlfcn.h>

#include <cstdio>
#include <filesystem>
#include <map>

#include "engine/core/Log.h"
#include "engine/core/MainThread.h"
#include "engine/curl/CurlModule.h"
#include "engine/desktop/DesktopModule.h"

namespace modules {
namespace {

struct Loaded {
    bool tried = false;
    const void* table = nullptr;
};

// Opens `file` beside the binary and asks `entry` for its table. The handle is never closed:
// the module's threads and exit handlers live as long as the process.
const void* load(const char* file, const char* entry, const char* forWhat) {
    static std::map<std::string, Loaded> loaded;
    Loaded& l = loaded[file];
    if (l.tried) return l.table;
    l.tried = true;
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
    using Entry = const void* (*)();
    auto get = reinterpret_cast<Entry>(dlsym(handle, entry));
    if (!get) {
        std::fprintf(stderr, "brightkeep: %s has no entry %s, so it is not this program's module\n",
                     path.c_str(), entry);
        return nullptr;
    }
    l.table = get();
    return l.table;
}

// A table whose version or size differs from ours was built from other sources.
template <typename Table>
const Table* checked(const void* raw, const char* file, int version) {
    auto* table = static_cast<const Table*>(raw);
    if (!table) return nullptr;
    if (table->version != version || table->size != sizeof(Table)) {
        static bool said = false;
        if (!said)
            std::fprintf(stderr,
                         "brightkeep: %s was built for another version of the program (module "
                         "%d, program %d): build them together\n",
                         pathOf(file).c_str(), table->version, version);
        said = true;
        return nullptr;
    }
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
    constexpr const char* kFile = "brightkeep-desktop.so";
    return checked<engine::desktop::ModuleTable>(
        load(kFile, "brightkeep_desktop_module", "no window opens and no picture is drawn"), kFile,
        engine::desktop::kModuleVersion);
}

const engine::CurlModuleTable* curl() {
    constexpr const char* kFile = "brightkeep-curl.so";
    return checked<engine::CurlModuleTable>(
        load(kFile, "brightkeep_curl_module", "the feed host cannot be asked"), kFile,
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
