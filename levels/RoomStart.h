// What every room begins with, written once: the girl walks in, the basket comes and four
// things go into it, then the dust on the floor, the water, the spider and the table are
// rubbed clean. A level gives its numbers and its few differences here, then appends its own
// tools, families and presses after these rows (CleaningLevel::kRoomTools, kRoomFamilies).
#pragma once

#include <array>
#include <string>

#include "levels/LevelData.h"

struct RoomStart {
    int number = 1;
    std::string className;
    std::string startSound;       // the girl's first line as she walks in
    std::string greeting;         // with guidance on, said instead (empty: startSound)
    ScriptBuilder afterEntrance;  // what she does between walking in and the basket
    engine::Vec2 basketHint;
    // Where the dust brush, the wiper, the spider brush and the towel show the hand pointer,
    // and where each waits between uses (its home).
    std::array<engine::Vec2, 4> rubHints, rubHomes;
    // The frames of the room's layout shown while each basket item and each rub tool is held:
    // every room's layout has them at these.
    std::array<int, 4> basketFrames{230, 330, 430, 530};
    std::array<int, 4> rubFrames{730, 880, 1030, 1180};
    ScriptBuilder towelExit;   // how the towel leaves (empty: its "towelGo", then 1 s)
    ScriptBuilder afterTable;  // after the towel's exit, the voice and 1 s: the next offer
};

// A level's data with the shared rows, their scripts and the intro filled in; the level's
// files, press sound and decoration folder follow its number, and the last room of the table
// of levels gets the last room's button column and end.
LevelSpec beginRoom(const RoomStart& room);
