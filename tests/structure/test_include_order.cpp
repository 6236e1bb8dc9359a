/*
 * Holds the real source tree to its include order and tests the checker that does so. The first
 * test reads the files on disk and checks them against kOrder. The parameterized cases give
 * checkIncludes short in-memory files and the small order, so they don't depend on the tree. The
 * last test passes a faulty order and no files, which leaves only problems with the order itself.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "structure/IncludeOrder.h"

using structure::Layer;
using structure::SourceFile;

namespace {

// The order the tree's includes follow, lowest first. A folder may include its own files and
// those of every layer below its layer; folders of one layer never include one another. The
// engine knows nothing of the game, and of the game only app/ (the program's top) may use a
// backend.
const std::vector<Layer> kOrder = {
    {"core", {"engine/core"}, {}},
    {"files and network", {"engine/assets", "engine/net"}, {"core"}},
    {"ports", {"engine/platform"}, {"files and network"}},
    {"store and scene graph", {"engine/store", "engine/scene"}, {"ports"}},
    {"native modules", {"engine/sqlite", "engine/curl"}, {"ports"}},
    {"actions and input", {"engine/actions", "engine/events"}, {"store and scene graph"}},
    {"layouts and widgets", {"engine/layout", "engine/widgets"}, {"actions and input"}},
    {"director", {"engine/director"}, {"layouts and widgets"}},
    {"backends", {"engine/headless", "engine/desktop", "engine/jni", "engine/web"}, {"director"}},
    {"script runner", {"engine/runner"}, {"backends"}},
    {"game base", {"base"}, {"director"}},
    {"promotion", {"promotion"}, {"game base"}},
    {"screens", {"ui", "progress", "levels"}, {"promotion"}},
    {"program", {"app"}, {"screens", "script runner", "native modules"}},
};

// The top folders to scan. Each folder in kOrder must lie under one of these, or the test below
// finds it empty and fails. A new top folder belongs in both tables: one missing here is never
// read, so nothing reports it.
const std::vector<std::string> kSourceFolders = {"app",    "base",      "ui",    "progress",
                                                 "levels", "promotion", "engine"};

// Works in both directions: each folder of the order must hold at least one source, and
// checkIncludes reports a scanned file whose folder the order lacks.
TEST(IncludeOrder, TheTreeFollowsIt) {
    const auto files = structure::readSources(BK_SOURCE_DIR, kSourceFolders);
    // A folder of the order that holds nothing means the order (or the scan) is stale.
    for (const Layer& layer : kOrder)
        for (const std::string& folder : layer.folders) {
            // Uses the same folderOf as the checker, so a file counts for exactly the folder its
            // includes are judged by.
            bool found = false;
            for (const SourceFile& f : files) found |= structure::folderOf(f.path) == folder;
            EXPECT_TRUE(found) << folder << " is in the include order but holds no sources";
        }
    // Joins all problems into one message, so a single run shows each wrong include and not just
    // the first.
    std::string report;
    for (const std::string& p : structure::checkIncludes(kOrder, files)) report += p + "\n";
    EXPECT_TRUE(report.empty()) << report;
}

// A small order to try the checker on: a side branch (the game) and a backend both above the
// top of the engine, and a program above both.
const std::vector<Layer> kSmallOrder = {
    {"low", {"engine/core"}, {}},
    {"middle", {"engine/scene", "engine/events"}, {"low"}},
    {"top", {"engine/director"}, {"middle"}},
    {"backend", {"engine/headless"}, {"top"}},
    {"game", {"base"}, {"top"}},
    {"program", {"app"}, {"game", "backend"}},
};

// One run of the checker; an empty `problems` means the files must pass.
struct CheckCase {
    const char* name;
    std::vector<SourceFile> files;
    // One entry per expected problem, in order: a part of its line.
    std::vector<std::string> problems;
};

class Checker : public ::testing::TestWithParam<CheckCase> {};

// Problems are compared by position, so a case lists them as checkIncludes gives them: unplaced
// files first, then includes in the order of the files and their lines.
TEST_P(Checker, FindsExactlyTheWrongIncludes) {
    const CheckCase& c = GetParam();
    const auto problems = structure::checkIncludes(kSmallOrder, c.files);
    std::string all;
    for (const std::string& p : problems) all += p + "\n";
    // Has to be an ASSERT: it stops the test on a count mismatch, before the loop indexes both
    // lists with the same `i`.
    ASSERT_EQ(problems.size(), c.problems.size()) << all;
    // Looks for a part of the line, so a case may leave out the tail of a message, such as a cycle
    // it doesn't care about.
    for (std::size_t i = 0; i < problems.size(); ++i)
        EXPECT_NE(problems[i].find(c.problems[i]), std::string::npos)
            << "expected \"" << c.problems[i] << "\" in\n"
            << problems[i];
}

// The passing case covers a bare name, blanks around `#`, an angle-bracket include and a reach of
// several layers: app gets to engine/core through game, top, middle and low. In the cycle case
// three includes form the ring but only two are reported, since director may include scene. In the
// last case tools/Gen.cpp gives one line for its folder and none for its include. The lambda names
// each test after its case, so names must be unique and hold only letters, digits or underscores.
INSTANTIATE_TEST_SUITE_P(
    Cases, Checker,
    ::testing::Values(
        CheckCase{"DownwardAndOwnFolderIncludesPass",
                  {{"engine/scene/Node.cpp",
                    "#include \"engine/scene/Node.h\"\n#include \"Sprite.h\"\n"
                    "  #  include \"engine/core/Geometry.h\"\n#include <vector>\n"},
                   {"app/main.cpp",
                    "#include \"engine/headless/Backend.h\"\n#include \"base/Settings.h\"\n"
                    "#include \"engine/core/Log.h\"\n"}},
                  {}},
        CheckCase{
            "UpwardIncludeNamesFileAndLine",
            {{"engine/scene/Node.cpp", "// a node\n\n#include \"engine/director/Director.h\"\n"}},
            {"engine/scene/Node.cpp:3: #include \"engine/director/Director.h\": "
             "engine/scene (layer 'middle') may not include engine/director (layer "
             "'top'), which is not below it"}},
        CheckCase{"PeersNeverIncludeOneAnother",
                  {{"engine/events/Dispatch.cpp", "#include \"engine/scene/Node.h\"\n"}},
                  {"engine/events/Dispatch.cpp:1: #include \"engine/scene/Node.h\": "
                   "engine/events and engine/scene are peers in layer 'middle'"}},
        CheckCase{"TheGameBelowTheProgramUsesNoBackend",
                  {{"base/Kit.h",
                    "#include \"engine/director/Director.h\"\n"
                    "#include \"engine/headless/Backend.h\"\n"}},
                  {"base/Kit.h:2: #include \"engine/headless/Backend.h\": base (layer 'game') "
                   "may not include engine/headless"}},
        CheckCase{"TheEngineIncludesNoGameHeader",
                  {{"engine/director/Director.cpp", "#include \"base/Settings.h\"\n"}},
                  {"engine/director/Director.cpp:1: #include \"base/Settings.h\": "
                   "engine/director (layer 'top') may not include base"}},
        CheckCase{"AnIncludeClosingACycleSaysSo",
                  {{"engine/director/Director.cpp", "#include \"engine/scene/Scene.h\"\n"},
                   {"engine/scene/Scene.cpp", "#include \"engine/events/Events.h\"\n"},
                   {"engine/events/Events.cpp", "#include \"engine/director/Director.h\"\n"}},
                  {"engine/scene/Scene.cpp:1: #include \"engine/events/Events.h\": engine/scene "
                   "and engine/events are peers in layer 'middle' and never include one "
                   "another; it closes the cycle engine/scene -> engine/events -> "
                   "engine/director -> engine/scene",
                   "engine/events/Events.cpp:1: #include \"engine/director/Director.h\": "
                   "engine/events (layer 'middle') may not include engine/director"}},
        CheckCase{"FoldersOutsideTheOrderAreReported",
                  {{"tools/Gen.cpp", "#include \"engine/core/Log.h\"\n"},
                   {"engine/core/Log.cpp", "\n#include \"engine/audio/Mixer.h\"\n"}},
                  {"tools/Gen.cpp: its folder tools has no place in the include order",
                   "engine/core/Log.cpp:2: #include \"engine/audio/Mixer.h\": folder "
                   "engine/audio has no place in the include order"}}),
    [](const ::testing::TestParamInfo<CheckCase>& info) { return std::string(info.param.name); });

// Layer a stands on c, c on b and b on a, so the walk from a returns to a. engine/core is listed
// in both a and c, and b also names a layer that doesn't exist.
TEST(IncludeOrderTable, FaultsInTheOrderItselfAreReported) {
    const std::vector<Layer> order = {
        {"a", {"engine/core"}, {"c"}},
        {"b", {"engine/scene"}, {"a", "nowhere"}},
        {"c", {"engine/director", "engine/core"}, {"b"}},
    };
    // With no files, whatever is reported comes from the order alone.
    const auto problems = structure::checkIncludes(order, {});
    const std::vector<std::string> expected = {
        "include order: folder engine/core is in two layers",
        "include order: layer 'a' stands on itself through the layers below it",
        "include order: layer 'b' stands on unknown layer 'nowhere'",
    };
    // Checks that each expected line is present, not the order or the total: b and c lie on the
    // same ring and are reported as standing on themselves too.
    for (const std::string& e : expected) {
        bool seen = false;
        for (const std::string& p : problems) seen |= p == e;
        EXPECT_TRUE(seen) << "missing: " << e;
    }
}

}  // namespace
