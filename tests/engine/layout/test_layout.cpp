// Building node trees from layout files: kinds, properties and their defaults, nesting,
// caching, path lookup, and every kind of broken file.
#include "engine/layout/Layout.h"

#include <gtest/gtest.h>
#include <stdlib.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "engine/assets/FileUtils.h"
#include "engine/core/Log.h"
#include "engine/layout/LayoutFixture.h"
#include "engine/layout/Timeline.h"
#include "engine/scene/ParticleSystem.h"
#include "engine/scene/Sprite.h"

using namespace engine;

namespace {

using LayoutTest = test::LayoutFixture;

// Names come back in the order getChildren holds them, so comparing the result checks the draw
// order and the count as well as which children exist.
std::vector<std::string> childNames(const Node* n) {
    std::vector<std::string> names;
    for (const auto& c : n->getChildren()) names.push_back(c->getName());
    return names;
}

// One row of the table below: a node's path and the value every getter must give for it. The
// floats are compared exactly, which works because values such as 0.25, 0.75 and 1.5 have exact
// binary forms; a new row needs numbers like that too.
struct Expected {
    const char* path;
    Vec2 position;
    Vec2 anchor;
    Size size;
    float scaleX, scaleY, rotation;
    int opacity;
    bool visible;
    int z;
    float globalZ;
    int tag;
    Color3B color;
};

// The "plain" row holds the defaults of a bare node, with its anchor at 0,0, while images and
// particles start from an anchor of 0.5,0.5. "panel" sets each property to a value unlike its
// default, and unequal pairs such as scale 2,3 would show two axes swapped. "panel/btn" keeps
// rotation 0 and opacity 255 under a parent at 45 and 128, so the getters must give a node's own
// values, not ones combined with its parent's.
TEST_F(LayoutTest, BuildsEveryPropertyWithTheDefaultsOfItsKind) {
    auto root = loadLayout("tree.csb");
    const Color3B white{255, 255, 255};
    // clang-format off
    const Expected table[] = {
        // path       position    anchor          size        sx    sy    rot op   vis    z   gz    tag colour
        {"",          {0, 0},     {0, 0},         {960, 640}, 1,    1,    0,  255, true,  0,  0,    -1, white},
        {"plain",     {0, 0},     {0, 0},         {0, 0},     1,    1,    0,  255, true,  0,  0,    -1, white},
        // The image's own size wins over "size" when the image exists.
        {"bg",        {0, 0},     {0.5f, 0.5f},   {4, 2},     1,    1,    0,  255, true,  -1, 0,    -1, white},
        {"ghost",     {0, 0},     {0.5f, 0.5f},   {10, 20},   1,    1,    0,  255, true,  0,  0,    -1, white},
        {"spark",     {5, 6},     {0.5f, 0.5f},   {0, 0},     1,    1,    0,  255, true,  0,  0,    -1, white},
        {"panel",     {100, 200}, {0.25f, 0.75f}, {50, 60},   2,    3,    45, 128, false, 2,  1.5f, 7,  {10, 20, 30}},
        {"panel/btn", {0, 0},     {0.5f, 0.5f},   {4, 2},     0.5f, 0.5f, 0,  255, true,  0,  0,    -1, white},
    };
    // clang-format on
    for (const auto& e : table) {
        SCOPED_TRACE(e.path);
        Node* n = findNode(root.get(), e.path);
        // A missing node ends the test here, before the getters below would dereference null.
        ASSERT_NE(n, nullptr);
        EXPECT_EQ(n->getPosition(), e.position);
        EXPECT_EQ(n->getAnchorPoint(), e.anchor);
        EXPECT_EQ(n->getContentSize(), e.size);
        EXPECT_EQ(n->getScaleX(), e.scaleX);
        EXPECT_EQ(n->getScaleY(), e.scaleY);
        EXPECT_EQ(n->getRotation(), e.rotation);
        EXPECT_EQ(n->getOpacity(), e.opacity);
        EXPECT_EQ(n->isVisible(), e.visible);
        EXPECT_EQ(n->getLocalZOrder(), e.z);
        EXPECT_EQ(n->getGlobalZOrder(), e.globalZ);
        EXPECT_EQ(n->getTag(), e.tag);
        EXPECT_EQ(n->getColor(), e.color);
    }
}

// The class is told by dynamic_cast, which gives null when the node is not of that class; the
// pointer is asserted before use, as the checks after it read through it.
TEST_F(LayoutTest, EachKindBuildsItsNodeClass) {
    auto root = loadLayout("tree.csb");
    auto* bg = dynamic_cast<Sprite*>(root->getChildByName("bg"));
    ASSERT_NE(bg, nullptr);
    EXPECT_EQ(bg->getImageName(), "pic.png");
    auto* spark = dynamic_cast<ParticleSystem*>(root->getChildByName("spark"));
    ASSERT_NE(spark, nullptr);
    EXPECT_EQ(spark->getFile(), "spark.plist");
    // The count checks the settings the node holds, not just the file name it keeps.
    EXPECT_EQ(spark->settings().maxParticles, 7);
    EXPECT_EQ(dynamic_cast<Sprite*>(root->getChildByName("plain")), nullptr);
    EXPECT_EQ(dynamic_cast<ParticleSystem*>(root->getChildByName("plain")), nullptr);
}

TEST_F(LayoutTest, ChildrenAreInZOrderThenFileOrder) {
    auto root = loadLayout("tree.csb");
    // "bg" leads with z -1 and "panel" follows the z 0 nodes with its 2. "plain", "ghost" and
    // "spark" share z 0, so only their order in the file decides between them.
    EXPECT_EQ(childNames(root.get()), (std::vector<std::string>{"bg", "early", "plain", "ghost",
                                                                "spark", "panel", "late"}));
}

// The same nested file is placed twice, once with overrides and an extra child and once nearly
// bare, so the test also shows that what one copy is given stays out of the other.
TEST_F(LayoutTest, NestedLayoutTakesTheNestingNodesOwnFields) {
    auto root = loadLayout("outer.csb");
    auto* btn = dynamic_cast<Sprite*>(root->getChildByName("playBtn"));
    ASSERT_NE(btn, nullptr) << "the nested file's root (a sprite) becomes the node";
    // Given here: name, position, z. From the nested file: scale, opacity, tag, anchor, image.
    EXPECT_EQ(btn->getPosition(), Vec2(300, 400));
    EXPECT_EQ(btn->getLocalZOrder(), 5);
    EXPECT_EQ(btn->getScaleX(), 2.f);
    EXPECT_EQ(btn->getOpacity(), 100);
    EXPECT_EQ(btn->getTag(), 3);
    EXPECT_EQ(btn->getAnchorPoint(), Vec2(0.5f, 0.5f));
    EXPECT_EQ(btn->getContentSize(), Size(4, 2));
    // The nested file's children, then the nesting node's own.
    EXPECT_EQ(childNames(btn), (std::vector<std::string>{"label", "badge"}));

    Node* copy = root->getChildByName("plainCopy");
    ASSERT_NE(copy, nullptr);
    EXPECT_EQ(copy->getPosition(), Vec2(1, 2));
    // No "badge" here: that child belongs to the node "playBtn", not to the nested file both
    // copies are built from.
    EXPECT_EQ(childNames(copy), (std::vector<std::string>{"label"}));
    EXPECT_EQ(childNames(root.get()), (std::vector<std::string>{"plainCopy", "playBtn"}));
}

// Two timelines run at once on one tree: the nested file's on the node that nests it, the outer
// file's on the root. Both reach "playBtn/label", the first by a path from the button and the
// second by a path from the root, and neither may undo the other's work.
TEST_F(LayoutTest, NestedFilesTimelineRunsOnTheNestingNode) {
    auto s = stage();
    auto root = loadLayout("outer.csb");
    s->addChild(root);
    Node* btn = root->getChildByName("playBtn");
    auto press = loadTimeline("button.csb");
    btn->runAction(press);
    auto show = loadTimeline("outer.csb");
    root->runAction(show);
    // Both are started before any frame runs, so the four frames below advance them together.
    press->play("press", false);
    show->play("show", false);
    frames(4);
    Node* label = findNode(root.get(), "playBtn/label");
    EXPECT_EQ(label->getPosition(), Vec2(0, 20));
    EXPECT_EQ(label->getOpacity(), 200);
    // The other copy of the same file is not touched by a timeline run on the first.
    EXPECT_EQ(findNode(root.get(), "plainCopy/label")->getPosition(), Vec2(0, 0));
}

// The nesting has to stop at the first repeat, or the load would recurse without end. The inner
// node still exists under its own name, so lookups by path find it, but it has no children.
TEST_F(LayoutTest, FileThatNestsItselfGetsOneEmptyCopy) {
    LogCapture log;
    auto root = loadLayout("self.csb");
    EXPECT_EQ(root->getName(), "self");
    Node* again = root->getChildByName("again");
    ASSERT_NE(again, nullptr);
    EXPECT_TRUE(again->getChildren().empty());
    // The line shows the chain of files that led back to the start, and one repeat must give one
    // line.
    ASSERT_EQ(log.lines().size(), 1u);
    EXPECT_EQ(log.lines()[0],
              "LAYOUT: [self.csb] is nested inside itself (self.csb > self.csb); that copy is "
              "left empty");
}

TEST_F(LayoutTest, FindNodeFollowsPathsOfNames) {
    auto root = loadLayout("tree.csb");
    Node* panel = root->getChildByName("panel");
    struct Case {
        const char* path;
        Node* expected;
    };
    // An empty path is the start node itself, and a step that finds nothing ends the search with
    // null, whether it is the first step or the last.
    const Case cases[] = {
        {"", root.get()},
        {"panel", panel},
        {"panel/btn", panel->getChildByName("btn")},
        {"panel/missing", nullptr},
        {"missing/btn", nullptr},
        {"btn", nullptr},  // not a direct child: paths never search deeper
    };
    for (const auto& c : cases) EXPECT_EQ(findNode(root.get(), c.path), c.expected) << c.path;
    // A null start node is allowed and gives null, so a caller can pass on the result of an
    // earlier lookup unchecked.
    EXPECT_EQ(findNode(nullptr, "panel"), nullptr);
}

// Absolute paths in a temporary folder, for files the test rewrites.
class TempLayout {
  public:
    // mkdtemp writes the chosen name over the six X's in place, so it needs the string's own
    // writable buffer, and the pattern is read back only after the call. Without a folder no test
    // here could mean anything, so failure aborts.
    TempLayout() {
        std::string pattern =
            (std::filesystem::temp_directory_path() / "bk-layout-XXXXXX").string();
        if (!mkdtemp(pattern.data())) std::abort();
        dir_ = pattern;
    }
    // The folder goes with the object, so it must outlive every load that still has to read the
    // file.
    ~TempLayout() { std::filesystem::remove_all(dir_); }
    std::string path() const { return (dir_ / "screen.csb").string(); }
    // The stream is a temporary that closes at the end of the statement, so the text is on disk
    // before the next load. Opening it empties the file first, so each write replaces the last.
    void write(const std::string& text) const { std::ofstream(path()) << text; }

  private:
    std::filesystem::path dir_;
};

// The file is rewritten between two loads with the cache left alone, so the name "first" on the
// second tree can only come from the cached parse. After the cache is cleared the same path gives
// "second".
TEST_F(LayoutTest, ParsedFilesAreCachedButEveryLoadBuildsFreshNodes) {
    TempLayout file;
    file.write(R"({"root": {"name": "first", "children": [{"name": "a"}]}})");
    auto one = loadLayout(file.path());
    file.write(R"({"root": {"name": "second"}})");
    auto two = loadLayout(file.path());
    EXPECT_EQ(two->getName(), "first") << "the second load must come from the cache";
    EXPECT_NE(one.get(), two.get());
    // Moving a node of the first tree must leave its twin at 0,0: the trees share parsed data at
    // most, never nodes.
    one->getChildByName("a")->setPosition(9, 9);
    EXPECT_EQ(two->getChildByName("a")->getPosition(), Vec2(0, 0));

    clearLayoutCache();
    EXPECT_EQ(loadLayout(file.path())->getName(), "second");
}

// A failed parse must not stay in the cache. Nothing clears it between the two loads, so "mended"
// appears only if the second one goes back to the disk.
TEST_F(LayoutTest, BrokenFileMendedLaterIsReadAgain) {
    TempLayout file;
    file.write(R"({"root": )");
    LogCapture log;
    EXPECT_EQ(loadLayout(file.path())->getName(), "");
    EXPECT_EQ(log.lines().size(), 1u);
    file.write(R"({"root": {"name": "mended"}})");
    EXPECT_EQ(loadLayout(file.path())->getName(), "mended");
}

struct BadFile {
    const char* file;
    const char* message;  // the whole log line after "LAYOUT: [file] "
};

// Messages are compared whole, so a change to their wording must be made here too. The caller
// always gets a node, never null, and it carries nothing from the broken file.
TEST_F(LayoutTest, BadFilesGiveAnEmptyNodeAndOneLogLine) {
    const BadFile cases[] = {
        {"nope.csb", "not found in the asset folders"},
        {"bad_syntax.csb",
         "invalid JSON at line 3, column 17: syntax error while parsing object key - unexpected "
         "','; expected string literal"},
        {"bad_type.csb", "node \"panel/btn\": \"position\" must be [x, y] numbers"},
        {"bad_kind.csb",
         "node \"hero\": \"kind\" \"spirte\" is not one of node, sprite, particles, layout"},
        {"not_layout.csb", "the top level must be an object"},
        {"future.csb", "\"version\" must be 1, the version this program reads"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.file);
        // A new capture for each case, so the count of one line starts from nothing every time.
        LogCapture log;
        auto n = loadLayout(c.file);
        ASSERT_NE(n, nullptr);
        EXPECT_EQ(n->getName(), "");
        EXPECT_TRUE(n->getChildren().empty());
        ASSERT_EQ(log.lines().size(), 1u);
        EXPECT_EQ(log.lines()[0], std::string("LAYOUT: [") + c.file + "] " + c.message);
    }
}

// Valid JSON whose numbers the program cannot hold: the file's error, never a crash.
TEST_F(LayoutTest, NumbersOutOfRangeAreTheFilesErrorWithOneLogLine) {
    // Two limits are at work. 1e400 is past a double's range of about 1.8e308, so the JSON parser
    // refuses the text and the whole file fails, even when the number sits in the timeline. 1e39
    // and 1e300 fit a double but not a float, which ends near 3.4e38, so parsing succeeds and the
    // check of the field refuses them, naming the node.
    const std::pair<const char*, const char*> cases[] = {
        {R"({"root": {"name": "r", "position": [1e400, 0]}})",
         "invalid JSON: number overflow parsing '1e400'"},
        {R"({"root": {"name": "r"}, "timeline": {"fps": -1e400}})",
         "invalid JSON: number overflow parsing '-1e400'"},
        {R"({"root": {"position": [1e39, 0]}})",
         "the root node: \"position\" must be [x, y] numbers"},
        {R"({"root": {"children": [{"name": "c", "size": [1, -1e300]}]}})",
         "node \"c\": \"size\" must be [w, h] numbers"},
        {R"({"root": {"scale": 1e300}})",
         "the root node: \"scale\" must be a number or [sx, sy] numbers"},
        {R"({"root": {"rotation": -1e39}})", "the root node: \"rotation\" must be a number"},
        {R"({"root": {"globalZ": 1e300}})", "the root node: \"globalZ\" must be a number"},
        {R"({"root": {"z": 1e300}})", "the root node: \"z\" must be a whole number"},
    };
    for (const auto& [text, message] : cases) {
        SCOPED_TRACE(text);
        TempLayout file;
        file.write(text);
        // Clearing makes each case parse its own text, whatever earlier cases left in the cache.
        clearLayoutCache();
        LogCapture log;
        auto n = loadLayout(file.path());
        ASSERT_NE(n, nullptr);
        // The first two texts name their root "r", so an empty name shows that no part of the
        // refused tree was kept.
        EXPECT_EQ(n->getName(), "");
        ASSERT_EQ(log.lines().size(), 1u);
        EXPECT_EQ(log.lines()[0], "LAYOUT: [" + file.path() + "] " + message);
    }
}

// Only the tree is loaded here, so the timeline's fault is neither fatal nor logged. This holds
// for a fault in the timeline's content; a number the JSON parser itself refuses costs the tree as
// well, as the test above shows.
TEST_F(LayoutTest, BrokenTimelineDoesNotSpoilTheTree) {
    LogCapture log;
    auto root = loadLayout("bad_timeline.csb");
    EXPECT_EQ(root->getName(), "r");
    EXPECT_NE(root->getChildByName("a"), nullptr);
    EXPECT_TRUE(log.lines().empty());
}

}  // namespace
