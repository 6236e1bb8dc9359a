#include "engine/assets/FileUtils.h"

#include <filesystem>
#include <fstream>
#include <sstream>

#include "engine/core/Context.h"
#include "engine/core/Log.h"

namespace fs = std::filesystem;

namespace engine {
namespace {
std::string withSlash(std::string s) {
    if (s.empty()) return "./";
    if (s.back() != '/') s += '/';
    return s;
}
bool isFile(const std::string& p) {
    std::error_code ec;
    return fs::is_regular_file(p, ec);
}
}  // namespace

FileUtils& FileUtils::instance() {
    return context().files();
}

// Kept absolute, so a path resolved once stays valid when it is handed back in.
void FileUtils::setAssetRoot(std::string root) {
    std::error_code ec;
    const fs::path absolute = fs::absolute(root.empty() ? "." : root, ec);
    root_ = withSlash(ec ? std::move(root) : absolute.lexically_normal().string());
    resolved_.clear();
}

void FileUtils::addSearchPath(std::string folder) {
    searchPaths_.push_back(withSlash(folder));
    resolved_.clear();
}

void FileUtils::clearSearchPaths() {
    searchPaths_.clear();
    resolved_.clear();
}

void FileUtils::setAssetsFixed(bool fixed) {
    fixed_ = fixed;
    resolved_.clear();
}

void FileUtils::setWritablePath(std::string folder) {
    writable_ = withSlash(std::move(folder));
    std::error_code ec;
    fs::create_directories(writable_, ec);
    if (ec)
        log("FILES: cannot create the writable folder %s: %s", writable_.c_str(),
            ec.message().c_str());
}

std::string FileUtils::fullPath(std::string_view name) const {
    if (name.empty()) return {};
    std::string n(name);
    if (n.front() == '/') return isFile(n) ? n : std::string{};
    if (fixed_)
        if (auto it = resolved_.find(n); it != resolved_.end()) return it->second;
    std::string found;
    if (std::string p = root_ + n; isFile(p)) {
        found = std::move(p);
    } else {
        for (const auto& folder : searchPaths_)
            if (p = root_ + folder + n; isFile(p)) {
                found = std::move(p);
                break;
            }
    }
    if (fixed_) resolved_.emplace(std::move(n), found);
    return found;
}

std::optional<std::string> FileUtils::readText(std::string_view name) const {
    const std::string path = fullPath(name);
    if (path.empty()) return std::nullopt;
    std::ifstream in(path, std::ios::binary);
    if (!in) return std::nullopt;
    std::ostringstream ss;
    ss << in.rdbuf();
    return ss.str();
}

}  // namespace engine
