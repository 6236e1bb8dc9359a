// What a cleaning level is made of, as data: its tools, item families and press buttons, the
// order in which a touch looks at them, and the constants of its screen. A level fills these
// tables and writes its story as timed scripts; the shared machinery does the rest.
#pragma once

#include <array>
#include <cstdint>
#include <functional>
#include <initializer_list>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "base/Music.h"  // kSelectionSound, a level's press and pick sound
#include "engine/core/Geometry.h"

class LevelScript;

enum class ToolKind { Rub, Drop };

// A node a rub changes: its opacity goes by `step` at each counted move and is set to
// `finalOpacity` when the rub is complete. Names may be paths ("plate/foam") where one repeats.
struct RubChange {
    std::string node;
    int step = -1;
    std::uint8_t finalOpacity = 0;
};
// Dirt that fades away; a coat that comes in.
inline RubChange fades(std::string node) {
    return {std::move(node), -1, 0};
}
inline RubChange comesIn(std::string node) {
    return {std::move(node), +1, 255};
}

using ScriptBuilder = std::function<void(LevelScript&)>;

// A tool offered several times with the same numbers is one row: the script offers it for a
// given time and its success script reads which time it was (LevelScript::time()). A tool whose
// uses differ in their numbers (a target, frame or home of their own) is one row per use on
// the same node.
struct ToolSpec {
    std::string node;  // the node that is dragged and returned
    ToolKind kind = ToolKind::Drop;
    std::string target;  // what it must overlap: the dirt (rub) or the target (drop)
    int heldFrame = 0;
    engine::Vec2 hint;              // hand pointer while held
    std::optional<float> hintTurn;  // and its rotation then (unset: left as it was)
    engine::Vec2 home;              // where a release sends it
    engine::Vec2 guard;             // where the top-band guard sends it
    std::string attention;          // looping animation replayed after a return
    double returnWait = 0.2;        // after the flight home, before the attention loop
    bool claimsTouch = false;       // a pick ends the touch's tests
    // Rub tools.
    std::string particle;  // node of the root shown while rubbing
    std::string rubSound;
    std::vector<RubChange> changes;  // what a counted move changes (rubTool: the target fades)
    float hideThreshold = -1.f;      // they hide once the bar passes it; negative: never
    // Turned to this at every move over the target, and back to `restTurn` at completion and
    // before a return (unset: never turned).
    std::optional<float> rubTurn;
    float restTurn = 0.f;
    // Drop tools.
    bool burstOnDrop = false;
    // A tool picked by touching another node (shown in its place until picked): picking hides
    // that node and shows the tool; a return swaps them back.
    std::string pickThrough;
    std::string taskLine;   // said as its stage begins, with guidance on
    ScriptBuilder success;  // run on the tool's node
};

struct FamilySpec {
    std::vector<std::string> items;    // item 1 .. item k (the same node may serve twice)
    std::vector<std::string> targets;  // one for the whole family, or one per item
    std::vector<int> heldFrames;
    // Hand pointer per item; an item with `hintFromTarget` points at its target + offset.
    std::vector<engine::Vec2> hints;
    std::vector<bool> hintFromTarget;
    engine::Vec2 hintOffset;
    std::string attentionPrefix;  // + item number: the looping attention animation ("itemAni")
    std::string movePrefix;       // + item number: the move into the target ("itemMove")
    std::string dropSound;
    bool dropSoundLoops = false;  // a looping sound, stopped when the wait is over
    double dropWait = 1.0;        // after the move animation, before the next item
    bool showOnPick = false;
    std::string taskLine;  // said as its stage begins, with guidance on
    ScriptBuilder finale;  // after the last item, run on the layer
};

// A press button armed several times (`times`) has one armed flag per time, tested in order;
// its press script reads which time it was (LevelScript::time()).
struct PressSpec {
    std::string node;
    std::string parentSpace;  // hit-tested in this node's space (empty: the layer's)
    ScriptBuilder press;      // run on the button's node, or on `runsOn`
    int times = 1;
    std::string sound;         // empty: the level's press sound
    std::string runsOn;        // a node the press script runs on instead of the button
    bool runsOnLayer = false;  // or the layer
    std::string taskLine;      // said as its stage begins, with guidance on
};

// One entry of a touch's order of tests.
struct Thing {
    enum class Kind { Tool, Family, Press } kind;
    int index;
};
inline Thing tool(int i) {
    return {Thing::Kind::Tool, i};
}
inline Thing family(int i) {
    return {Thing::Kind::Family, i};
}
inline Thing press(int i) {
    return {Thing::Kind::Press, i};
}
// The room's spoken line KEY: "sounds/level<room>/speaking/<KEY>.mp3".
std::string roomLine(int room, const std::string& key);

struct DecorationSpec {
    int categoryCount = 4;     // gridCategoryCount (= gridButtonCount)
    int pagesPerCategory = 2;  // gridPagesPerCategory
    int slotsPerPage = 3;      // gridSlotsPerPage
    int firstButton = 0;       // gridFirstButton
    std::array<engine::Vec2, 3> slotPositions{{{78, 312}, {78, 212}, {78, 112}}};
    engine::Vec2 park{785, 282};
    std::string itemPrefix;                    // "level1/item_"
    std::vector<std::string> decorationNodes;  // one per category
    // A placement of this category also hides that node (empty: none).
    int hidesWithCategory = -1;
    std::string hiddenByCategory;
    std::string taskLine;  // said once the picker is on offer, with guidance on
};

// A dragged thing whose y reaches this is taken from the finger (when the guard is on).
constexpr float kTopBand = 544.f;

struct LevelSpec {
    int number = 1;
    std::string className;      // the scene's name, e.g. "GamePlaySceneCleaning"
    std::string sceneFile;      // "level1.csb"
    std::string characterFile;  // "level1_girl.csb"
    float buttonColumnX = 32.f;
    float cameraScale = 0.f;
    float nextY = 200.f;  // the next button's height (and the camera's: 250 / 200)
    float cameraY = 250.f;
    // The last room: no next button, and the level-complete dialog shows its end-of-game form.
    bool lastLevel = false;
    std::vector<std::string> stoppedParticles;
    std::string pressSound;  // every press button of the level
    DecorationSpec decoration;
    std::vector<ToolSpec> tools;
    std::vector<FamilySpec> families;
    std::vector<PressSpec> presses;
    std::vector<Thing> beganOrder, movedOrder, endedOrder;
    ScriptBuilder intro;   // run on the layer when the entry fade has finished
    ScriptBuilder ending;  // run on the layer after the tick; its last step ends the level

    // The row a thing names, and the line it says as its stage begins.
    const std::string& taskLine(Thing t) const;
    // Sets the task line of each row named: the room's line of that key.
    void sayTasks(std::initializer_list<std::pair<Thing, const char*>> lines);
};
