// Layout files (".csb", JSON text; docs/layout-format.md): the node trees screens are built
// from, and the lookup of nodes inside them by path.
#pragma once

#include <cstddef>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/scene/Node.h"

namespace engine {

// Builds a fresh node tree from the layout file (sprites, particle systems and nested layouts
// included). Always returns a node: a missing or broken file gives an empty Node after one
// log line "LAYOUT: [file] ...". Parsed files are cached, so loading a file again only builds
// nodes. At most kMaxLayoutNodes nodes are built, nested files counted in: past them one line
// names the file and the rest are left out. Main thread only.
std::shared_ptr<Node> loadLayout(std::string_view file);

constexpr std::size_t kMaxLayoutNodes = 100000;

// Has these layout files (asset names) read and parsed on a worker thread before they are
// loaded, so building a screen costs only its nodes. What is built and logged is the same: a
// file is taken as parsed ahead only while unchanged since, and its problems are logged when
// it is loaded. Main thread only.
void prepareLayouts(const std::vector<std::string>& files);

// Forgets every parsed file (trees already built are not affected).
void clearLayoutCache();

// The node at a path of child names below root: "" is root itself, "a/b" is child "b" of
// root's child "a" (the first of each name). Null when root is null or a name is missing.
Node* findNode(Node* root, std::string_view path);

}  // namespace engine
