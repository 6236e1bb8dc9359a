// A file being downloaded: written under a temporary name beside its target and renamed
// over the target only by commit(), so readers never see half a file under the real name.
#pragma once

#include <cstdio>
#include <string>
#include <string_view>

namespace engine::net {

class PartFile {
  public:
    // Creates target + ".part-<random>" in the target's folder; ok() tells whether it opened.
    explicit PartFile(std::string target);
    // Removes the temporary file unless it was committed.
    ~PartFile();
    PartFile(const PartFile&) = delete;
    PartFile& operator=(const PartFile&) = delete;

    bool ok() const { return file_ != nullptr; }
    const std::string& tempPath() const { return temp_; }
    const std::string& error() const { return error_; }
    std::size_t written() const { return written_; }

    bool write(const char* data, std::size_t size);
    bool write(std::string_view bytes) { return write(bytes.data(), bytes.size()); }

    // Closes the file and renames it into place; false (with error()) when that fails.
    bool commit();

    // Removes the temporary files an earlier run left in `folder` (killed mid-download, power
    // cut): only names that end in ".part-" and sixteen hex digits, as made here. Call it
    // before any download of this run starts. Returns how many were removed.
    static std::size_t removeLeftovers(const std::string& folder);

  private:
    std::string target_;
    std::string temp_;
    std::string error_;
    std::FILE* file_ = nullptr;
    std::size_t written_ = 0;
    bool committed_ = false;
};

}  // namespace engine::net
