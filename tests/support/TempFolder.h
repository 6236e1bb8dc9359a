// A folder of its own for one test, removed afterwards. Named by mkdtemp, so test processes
// running at once (ctest -j, or another build tree on the same machine) never share one.
#pragma once

#include <stdlib.h>

#include <filesystem>
#include <string>

namespace test {

class TempFolder {
  public:
    explicit TempFolder(const std::string& prefix = "bk-test") {
        std::string pattern =
            (std::filesystem::temp_directory_path() / (prefix + "-XXXXXX")).string();
        if (mkdtemp(pattern.data())) path_ = pattern;
    }
    ~TempFolder() {
        std::error_code ec;
        if (!path_.empty()) std::filesystem::remove_all(path_, ec);
    }
    TempFolder(const TempFolder&) = delete;
    TempFolder& operator=(const TempFolder&) = delete;

    const std::filesystem::path& path() const { return path_; }
    std::string file(const std::string& name) const { return (path_ / name).string(); }

  private:
    std::filesystem::path path_;
};

}  // namespace test
