// Checks the `#include "…"` lines of source files against an order of folders, so includes
// keep running one way. A folder is "engine/<name>" inside the engine and its first path
// component elsewhere ("base", "ui").
#pragma once

#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

namespace structure {

// Folders that may include the folders of every layer below them (the layers named in
// `below`, and what those stand on in turn), never one another.
struct Layer {
    std::string name;
    std::vector<std::string> folders;
    std::vector<std::string> below;
};

struct SourceFile {
    std::string path;  // from the source root, '/'-separated
    std::string text;
};

std::string folderOf(std::string_view path);

// Every .h/.cpp file under the given top folders of root; top folders that are missing are
// skipped.
std::vector<SourceFile> readSources(const std::filesystem::path& root,
                                    const std::vector<std::string>& tops);

// One line per problem, each naming where it is: a fault in the order itself, a source file
// in a folder the order does not place, or "file:line: …" for an include that runs upward or
// sideways (saying so when it closes a cycle between folders).
std::vector<std::string> checkIncludes(const std::vector<Layer>& order,
                                       const std::vector<SourceFile>& files);

}  // namespace structure
