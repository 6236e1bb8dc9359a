/*
 * Builds the paths of a room's spoken lines and keeps them with the table rows: sayTasks writes
 * them, so the rows must exist first, and taskLine reads them back.
 */
#include "levels/LevelData.h"

std::string roomLine(int room, const std::string& key) {
    return "sounds/level" + std::to_string(room) + "/speaking/" + key + ".mp3";
}

const std::string& LevelSpec::taskLine(Thing t) const {
    // Static, because a reference to it is returned and must outlive the call.
    static const std::string none;
    // A negative index turns into a huge number, so one comparison rejects both ends.
    const auto i = static_cast<std::size_t>(t.index);
    switch (t.kind) {
        case Thing::Kind::Tool:
            return i < tools.size() ? tools[i].taskLine : none;
        case Thing::Kind::Family:
            return i < families.size() ? families[i].taskLine : none;
        case Thing::Kind::Press:
            return i < presses.size() ? presses[i].taskLine : none;
    }
    return none;
}

void LevelSpec::sayTasks(std::initializer_list<std::pair<Thing, const char*>> lines) {
    for (const auto& [thing, key] : lines) {
        // Here at() throws on a missing row instead of skipping it.
        const auto i = static_cast<std::size_t>(thing.index);
        std::string line = roomLine(number, key);
        switch (thing.kind) {
            case Thing::Kind::Tool:
                tools.at(i).taskLine = std::move(line);
                break;
            case Thing::Kind::Family:
                families.at(i).taskLine = std::move(line);
                break;
            case Thing::Kind::Press:
                presses.at(i).taskLine = std::move(line);
                break;
        }
    }
}
