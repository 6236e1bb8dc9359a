// Every room's tables as JSON, for the pack's generator and its tests: the numbers the pack must
// agree with (node names, held frames, hints, homes, decoration slots) said once, in the rooms'
// own files, and printed from there (`brightkeep --print-rooms`).
#pragma once

#include <string>

struct LevelSpec;

// {"level1": {...}, "level2": {...}, ...} for every room of the table of levels.
std::string roomTablesJson();
// One room's tables: {"tools": [...], "families": [...], "decoration": {...}}.
std::string roomTablesJson(const LevelSpec& room);
