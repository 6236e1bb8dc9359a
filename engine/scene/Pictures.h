// The pictures a tree of nodes draws itself with, for a backend that decodes them ahead.
#pragma once

#include <functional>

namespace engine {

class Node;
struct Texture;

// The picture a node draws itself with: a sprite's, a particle system's, a progress bar's
// sprite's; null for a node that draws none.
const Texture* pictureOf(const Node& node);

// Every picture below `node`, shown or not: hidden ones are there to be shown later.
void forEachPicture(const Node& node, const std::function<void(const Texture&)>& visit);

}  // namespace engine
