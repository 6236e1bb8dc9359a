// Composed key names and the store the accessors go through.
#include "base/Settings.h"

#include "engine/platform/Platform.h"

namespace settings {
namespace key {
namespace {
// The number goes in as plain decimal with no padding or separator, so ("ImagePathgameName", 3,
// ".png") gives "ImagePathgameName3.png".
std::string join(std::string_view prefix, int i, std::string_view suffix = {}) {
    std::string name(prefix);
    name += std::to_string(i);
    name += suffix;
    return name;
}
}  // namespace

std::string moregamelinkget(int i) {
    return join("moregamelinkget", i);
}
std::string imagePathMoregameName(int i) {
    return join("ImagePathmoregameName", i, ".jpg");
}
// Changing this spelling would make rooms already finished read as false, the getter's default for
// a missing key.
std::string roomDone(int room) {
    return join("roomDone", room);
}
std::string moregameName(int i) {
    return join("moregameName", i);
}
std::string downloadCompleteMoregameName(int i) {
    return join("downloadCompletemoregameName", i);
}
std::string gameName(int i) {
    return join("gameName", i);
}
std::string imagePathGameName(int i) {
    return join("ImagePathgameName", i, ".png");
}
// The 1 belongs to the prefix: i = 2 gives "downloadComplete1gameName2".
std::string downloadComplete1GameName(int i) {
    return join("downloadComplete1gameName", i);
}
}  // namespace key

// Dereferenced unchecked, so the platform's store must be set before any getter or setter runs.
engine::KeyValueStore& store() {
    return *engine::platform().store;
}

}  // namespace settings
