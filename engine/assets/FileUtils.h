// Where files come from: one asset root chosen at start, search folders appended in order
// and resolved first-found, and a writable folder for downloads and captures.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

namespace engine {

class FileUtils {
  public:
    // The context's (engine/core/Context.h).
    static FileUtils& instance();

    void setAssetRoot(std::string root);  // a trailing "/" is added when missing
    const std::string& assetRoot() const { return root_; }

    void addSearchPath(std::string folder);  // relative to the asset root
    const std::vector<std::string>& searchPaths() const { return searchPaths_; }
    void clearSearchPaths();

    // Created when missing; always ends in "/".
    void setWritablePath(std::string folder);
    const std::string& writablePath() const { return writable_; }

    // The full path of an asset name: an absolute path that exists is taken as it is; then
    // root + name, then root + each search folder + name. Empty when nothing exists.
    std::string fullPath(std::string_view name) const;
    bool exists(std::string_view name) const { return !fullPath(name).empty(); }

    // The whole file, or nothing when it is missing or unreadable.
    std::optional<std::string> readText(std::string_view name) const;

    // The asset folder's files never change while the program runs (the page's read-only
    // pack): a name looked up in it is resolved once, a scene's many lookups through the search
    // folders no longer asking the file system each time. Absolute names are always looked up.
    void setAssetsFixed(bool fixed);

  private:
    bool fixed_ = false;
    mutable std::unordered_map<std::string, std::string> resolved_;
    std::string root_ = "./";
    std::vector<std::string> searchPaths_;
    std::string writable_ = "./";
};

}  // namespace engine
