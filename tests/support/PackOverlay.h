// A copy of an asset pack that differs in one file, made of symbolic links: the folders on the
// way to that file are real, everything else links to the original, so building one costs a
// few hundred links whatever the pack weighs.
#pragma once

#include <filesystem>
#include <fstream>
#include <optional>
#include <string>

#include "support/TempFolder.h"

namespace test {

class PackOverlay {
  public:
    // `file` is relative to `pack`; `content` replaces it, or nothing means it is removed.
    PackOverlay(const std::filesystem::path& pack, const std::filesystem::path& file,
                const std::optional<std::string>& content)
        : folder_("bk-pack") {
        namespace fs = std::filesystem;
        fs::path source = pack, target = folder_.path() / "assets";
        fs::create_directory(target);
        for (auto part = file.begin(); part != file.end(); ++part) {
            const bool last = std::next(part) == file.end();
            for (const auto& entry : fs::directory_iterator(source))
                if (entry.path().filename() != *part)
                    fs::create_symlink(entry.path(), target / entry.path().filename());
            source /= *part;
            target /= *part;
            if (!last) fs::create_directory(target);
        }
        if (content) std::ofstream(target, std::ios::binary) << *content;
    }

    std::string root() const { return (folder_.path() / "assets").string(); }

  private:
    TempFolder folder_;
};

}  // namespace test
