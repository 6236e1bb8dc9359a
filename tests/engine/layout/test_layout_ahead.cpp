// Layout files parsed ahead on the worker: the tree built from them and the lines logged are
// those of a file parsed when loaded, a file changed since is read again as it is now, and
// nothing is logged before the file is loaded.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "engine/assets/FileUtils.h"
#include "engine/core/Log.h"
#include "engine/layout/Layout.h"
#include "engine/layout/LayoutDocument.h"
#include "engine/layout/Timeline.h"
#include "support/EngineFixture.h"
#include "support/TempFolder.h"

using namespace engine;
namespace fs = std::filesystem;

namespace {

// Every node's name, kind of look and place, depth first.
std::string describe(const Node* n, int depth = 0) {
    // The line is cut at 255 characters rather than overrun. Depth becomes two spaces a level, so
    // the same nodes nested differently give different text, and places are rounded to two
    // decimals, so smaller differences do not show.
    char line[256];
    std::snprintf(line, sizeof line,
                  "%*s%s pos %.2f,%.2f scale %.2f,%.2f rot %.1f op %d vis %d "
                  "z %d tag %d size %.1f,%.1f\n",
                  depth * 2, "", n->getName().c_str(), n->getPosition().x, n->getPosition().y,
                  n->getScaleX(), n->getScaleY(), n->getRotation(), n->getOpacity(),
                  n->isVisible() ? 1 : 0, n->getLocalZOrder(), n->getTag(),
                  n->getContentSize().width, n->getContentSize().height);
    std::string out = line;
    for (const auto& c : n->getChildren()) out += describe(c.get(), depth + 1);
    return out;
}

// What one load of a file gives, in a form that can be compared after its nodes are gone.
struct Built {
    std::string tree;
    std::vector<std::string> logged;
    int timelineFrames = -1;
    bool timelineLoaded = false;
};

// The lines of the file's own problems are kept: a missing picture is reported once a run.
Built build(const std::string& file) {
    // The capture starts before the tree and the timeline are loaded, so it holds the lines of
    // both, in order.
    LogCapture log;
    Built b;
    b.tree = describe(loadLayout(file).get());
    const auto timeline = loadTimeline(file);
    b.timelineFrames = timeline->getLastFrame();
    b.timelineLoaded = timeline->isLoaded();
    for (const std::string& line : log.lines())
        if (line.rfind("IMAGE:", 0) != 0) b.logged.push_back(line);
    return b;
}

// A valid file whose node names can be told from those of the file it replaces; it has no
// timeline.
const char* kChanged = R"({ "format": "brightkeep-layout", "version": 1,
  "root": { "name": "changed", "children": [ { "name": "only", "position": [7, 8] } ] } })";

// Works on a copy of the layout fixtures, since the test rewrites and deletes files in place.
class LayoutAhead : public test::EngineTest {
  protected:
    void SetUp() override {
        EngineTest::SetUp();
        previousRoot_ = FileUtils::instance().assetRoot();
        fs::copy(BK_TEST_DIR "/engine/layout/fixtures", folder_.path(),
                 fs::copy_options::recursive);
        // The copy is complete before the asset root points to it, and the cache is cleared last
        // so that no document from another root is served.
        FileUtils::instance().setAssetRoot(folder_.path().string());
        clearLayoutCache();
    }
    // The old root is put back while the temporary folder still exists; the folder is a member, so
    // it goes only when the fixture is destroyed.
    void TearDown() override {
        clearLayoutCache();
        FileUtils::instance().setAssetRoot(previousRoot_);
        EngineTest::TearDown();
    }
    test::TempFolder folder_{"bk-layout-ahead"};
    std::string previousRoot_;
};

// Each case is built twice, first after parsing ahead and then from an empty cache, and the two
// results must match. The count of documents taken shows which way the first build went, which
// equal results alone could not tell.
TEST_F(LayoutAhead, BuildsAndLogsWhatTheFileParsedAtLoadGives) {
    enum class Change { None, Rewritten, Removed };
    struct Case {
        const char* file;
        Change change;
        std::size_t takenAhead;  // documents loaded as parsed ahead
    };
    const Case cases[] = {
        {"tree.csb", Change::None, 1},
        {"outer.csb", Change::None, 2},  // and the file it nests
        {"anim.csb", Change::None, 1},
        {"bad_syntax.csb", Change::None, 1},  // not cached: its timeline reads it again
        {"bad_track.csb", Change::None, 1},
        {"tree.csb", Change::Rewritten, 0},
        {"tree.csb", Change::Removed, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.file + std::string(c.change == Change::None        ? ""
                                          : c.change == Change::Rewritten ? " rewritten"
                                                                          : " removed"));
        // Without this, a case could be served by the document the one before it cached, and the
        // count would be off.
        clearLayoutCache();
        const std::string original = folder_.file(c.file);
        const std::string kept = folder_.file("kept.bak");
        // The same backup name serves every case, so it has to be overwritten.
        fs::copy_file(original, kept, fs::copy_options::overwrite_existing);
        Built ahead;
        {
            LogCapture log;
            std::vector<std::string> files{c.file};
            // The nested file is asked for by name, which is why this case expects two documents.
            if (files[0] == "outer.csb") files.push_back("button.csb");
            prepareLayouts(files);
            // The worker must be done before the file is changed below, or it might read the new
            // text and the case would no longer test a stale document. It also makes the empty log
            // mean something, as all parsing is over by then.
            layout_detail::waitForPreparedDocuments();
            EXPECT_TRUE(log.lines().empty()) << log.lines().front();
        }
        if (c.change == Change::Rewritten) std::ofstream(original, std::ios::trunc) << kChanged;
        if (c.change == Change::Removed) fs::remove(original);
        // The counter is a running total, so only its growth during this build is compared: 2 for
        // "outer.csb", 0 for a file rewritten or removed.
        const std::size_t before = layout_detail::documentsTakenAsPrepared();
        ahead = build(c.file);
        EXPECT_EQ(layout_detail::documentsTakenAsPrepared() - before, c.takenAhead);

        // The second build must parse for itself, not reuse the documents of the first.
        clearLayoutCache();
        const Built atLoad = build(c.file);
        EXPECT_EQ(ahead.tree, atLoad.tree);
        EXPECT_EQ(ahead.logged, atLoad.logged);
        EXPECT_EQ(ahead.timelineFrames, atLoad.timelineFrames);
        EXPECT_EQ(ahead.timelineLoaded, atLoad.timelineLoaded);
        if (c.change == Change::Rewritten) {
            // Two equal trees could both be old ones; the new root's name shows that the rewritten
            // text was read.
            EXPECT_NE(ahead.tree.find("changed"), std::string::npos);
        }
        // "tree.csb" is used by three cases, so a rewritten or removed file is put back before the
        // next one.
        fs::copy_file(kept, original, fs::copy_options::overwrite_existing);
    }
}

}  // namespace
