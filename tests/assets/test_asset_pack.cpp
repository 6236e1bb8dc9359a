// The bundled pack as the game will read it: every layout file loads and plays without a log
// line, and holds what tools/assets/contract.json says the code looks up (the generator builds
// to the same file), dialogs keep their buttons out of reach while closed, and every level's
// things wait at home with the hand pointing into their targets, as the room's own tables
// (the game's, the generator reads them printed) have them.
#include <gtest/gtest.h>
#include <stb_image.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <map>
#include <nlohmann/json.hpp>
#include <set>
#include <string>
#include <vector>

#include "engine/assets/FileUtils.h"
#include "engine/core/Context.h"
#include "engine/core/Log.h"
#include "engine/director/Director.h"
#include "engine/layout/Layout.h"
#include "engine/layout/Timeline.h"
#include "engine/platform/Platform.h"
#include "engine/scene/ParticleSystem.h"
#include "engine/scene/Sprite.h"
#include "engine/scene/TextureCache.h"
#include "levels/Levels.h"
#include "levels/RoomTables.h"

using namespace engine;
using nlohmann::json;
namespace fs = std::filesystem;

namespace {

const std::string kAssets = BK_SOURCE_DIR "/assets";
const Rect kScreen{0.f, 0.f, 960.f, 640.f};

const json& contract() {
    static const json c = json::parse(std::ifstream(BK_SOURCE_DIR "/tools/assets/contract.json"));
    return c;
}

// The contract with each room's section completed by the room's own tables.
const json& rooms() {
    static const json c = [] {
        json merged = contract();
        const json printed = json::parse(roomTablesJson());
        for (auto it = printed.begin(); it != printed.end(); ++it) merged[it.key()].update(*it);
        return merged;
    }();
    return c;
}

// "level1" ... for every room of the table of levels.
std::vector<std::string> roomNames() {
    std::vector<std::string> names;
    for (int n = 1; n <= levelCount(); ++n) names.push_back("level" + std::to_string(n));
    return names;
}

Vec2 point(const json& p) {
    return {p[0].get<float>(), p[1].get<float>()};
}

void collect(Node* n, const std::string& name, std::vector<Node*>& out) {
    for (const auto& c : n->getChildren()) {
        if (c->getName() == name) out.push_back(c.get());
        collect(c.get(), name, out);
    }
}

// "a/b" from the root; "*/a/b" finds "a" anywhere below it (the code's search by name).
std::vector<Node*> find(Node* root, const std::string& path) {
    if (path.rfind("*/", 0) != 0) {
        Node* n = findNode(root, path);
        return n ? std::vector<Node*>{n} : std::vector<Node*>{};
    }
    const std::string rest = path.substr(2);
    const auto slash = rest.find('/');
    std::vector<Node*> starts, out;
    collect(root, rest.substr(0, slash), starts);
    for (Node* s : starts)
        if (Node* n = slash == std::string::npos ? s : findNode(s, rest.substr(slash + 1)))
            out.push_back(n);
    return out;
}

Node* one(Node* root, const std::string& name) {
    const auto found = find(root, root->getChildByName(name) ? name : "*/" + name);
    return found.size() == 1 ? found[0] : nullptr;
}

bool shown(const Node* n) {
    for (; n; n = n->getParent())
        if (!n->isVisible() || n->getScaleX() == 0.f || n->getScaleY() == 0.f) return false;
    return true;
}

bool inside(const Rect& outer, const Rect& r) {
    return r.minX() >= outer.minX() && r.maxX() <= outer.maxX() && r.minY() >= outer.minY() &&
           r.maxY() <= outer.maxY();
}

// A layout built and placed as its screen places it, with its own timeline running on it.
struct Opened {
    std::shared_ptr<Node> root;
    std::shared_ptr<Timeline> timeline;

    // A frame number, or an animation's name: its last frame, where a play once comes to rest.
    void show(const json& frame) {
        const auto* a =
            frame.is_string() ? timeline->findAnimation(frame.get<std::string>()) : nullptr;
        ASSERT_TRUE(frame.is_number() || a) << frame;
        timeline->gotoFrameAndPause(a ? a->to : frame.get<int>());
    }
};

Opened open(const std::string& file, const std::string& placement = "origin") {
    Opened o{loadLayout(file), loadTimeline(file)};
    if (placement == "centre") {
        o.root->setPosition(480.f, 320.f);
        o.root->setAnchorPoint({0.5f, 0.5f});
    }
    o.root->runAction(o.timeline);
    return o;
}

class Pack : public ::testing::Test {
  protected:
    void SetUp() override {
        context().reset();
        Director::instance().setDesignResolution({960.f, 640.f}, ResolutionPolicy::ExactFit);
        auto& files = FileUtils::instance();
        files.setAssetRoot(kAssets);
        files.clearSearchPaths();
        for (const char* f : {"Armatures", "misc", "scenes", "sounds", "starsPop", "promotion"})
            files.addSearchPath(f);
    }
    void TearDown() override { Director::instance().reset(); }
};

TEST_F(Pack, EveryLayoutFileLoadsAndPlaysEveryFrameWithoutAComplaint) {
    int files = 0;
    for (const auto& entry : fs::recursive_directory_iterator(kAssets)) {
        if (entry.path().extension() != ".csb") continue;
        const std::string name = fs::relative(entry.path(), kAssets).string();
        SCOPED_TRACE(name);
        LogCapture log;
        Opened o = open(name);
        for (int f = 0; f <= o.timeline->getLastFrame(); ++f) o.timeline->gotoFrameAndPause(f);
        EXPECT_TRUE(o.timeline->isLoaded());
        EXPECT_EQ(log.lines(), std::vector<std::string>{});
        ++files;
    }
    EXPECT_EQ(files, static_cast<int>(contract()["layouts"].size()));
}

TEST_F(Pack, TheNodesAnimationsAndFramesTheCodeLooksUpAreThere) {
    for (const auto& [file, want] : contract()["layouts"].items()) {
        SCOPED_TRACE(file);
        Opened o = open(file);
        for (const auto& [path, kind] : want["nodes"].items()) {
            const auto found = find(o.root.get(), path);
            ASSERT_EQ(found.size(), 1u) << "node \"" << path << "\"";
            const Node* n = found[0];
            if (kind == "hit") {
                EXPECT_GT(n->getContentSize().width * n->getContentSize().height, 0.f)
                    << path << " has no area";
            } else if (kind == "sprite") {
                EXPECT_NE(dynamic_cast<const Sprite*>(n), nullptr) << path;
            } else if (kind == "particles") {
                EXPECT_NE(dynamic_cast<const ParticleSystem*>(n), nullptr) << path;
            }
        }
        for (const auto& name : want["animations"])
            EXPECT_TRUE(o.timeline->hasAnimation(name.get<std::string>())) << name;
        for (const auto& frame : want["frames"])
            EXPECT_LE(frame.get<int>(), o.timeline->getLastFrame());
    }
}

TEST_F(Pack, ThePicturesAndParticleFilesTheCodeLoadsByNameAreThere) {
    for (const auto& name : contract()["images"])
        EXPECT_GT(TextureCache::instance().get(name.get<std::string>())->size.width, 0.f) << name;
    for (const auto& name : contract()["particles"])
        EXPECT_TRUE(FileUtils::instance().exists(name.get<std::string>())) << name;
    // Laid over whole screens: not one pixel may cover what is below.
    for (const auto& name : contract()["transparent"]) {
        int w = 0, h = 0, comp = 0;
        unsigned char* pixels = stbi_load(
            FileUtils::instance().fullPath(name.get<std::string>()).c_str(), &w, &h, &comp, 4);
        ASSERT_NE(pixels, nullptr) << name;
        const bool clear = std::all_of(pixels, pixels + w * h * 4, [&](const unsigned char& px) {
            return (&px - pixels) % 4 != 3 || px == 0;
        });
        stbi_image_free(pixels);
        EXPECT_TRUE(clear) << name;
    }
}

TEST_F(Pack, ButtonsAreOnScreenWhenOpenAndOutOfReachWhenClosed) {
    for (const auto& s : contract()["screens"]) {
        const std::string file = s["file"];
        Opened o = open(file, s["place"]);
        for (const auto& [key, expectOn] : {std::pair{"off", false}, std::pair{"on", true}}) {
            for (const auto& frame : s[key]) {
                SCOPED_TRACE(file + " at " + frame.dump());
                o.show(frame);
                for (const auto& path : s["nodes"]) {
                    const auto found = find(o.root.get(), path);
                    ASSERT_EQ(found.size(), 1u) << path;
                    const Rect box = found[0]->getWorldBoundingBox();
                    if (expectOn) {
                        EXPECT_TRUE(shown(found[0]) && inside(kScreen, box))
                            << path << " is not on the screen";
                    } else {
                        EXPECT_FALSE(box.size.width > 0.f && box.intersectsRect(kScreen))
                            << path << " is in reach";
                    }
                }
            }
        }
    }
}

// Each level's scene file against that level's tables in the contract.
class Level : public Pack, public ::testing::WithParamInterface<std::string> {
  protected:
    void SetUp() override {
        Pack::SetUp();
        level_ = open(GetParam() + ".csb");
    }
    Node* node(const std::string& name) { return one(level_.root.get(), name); }
    // Where the hand pointer's tip is when it stands at `hint`, turned clockwise by `degrees`.
    Vec2 tip(Vec2 hint, float degrees = 0.f) const {
        const Vec2 t = point(data()["handTip"]);
        const float r = degrees * 3.14159265f / 180.f;
        return hint +
               Vec2{t.x * std::cos(r) + t.y * std::sin(r), -t.x * std::sin(r) + t.y * std::cos(r)};
    }
    static const json& data() { return rooms()[GetParam()]; }

    Opened level_;
};

TEST_P(Level, ToolsWaitAtHomeWhenHeldAndTheHandPointsIntoTheirTarget) {
    for (const auto& t : data()["tools"]) {
        SCOPED_TRACE(t["node"].get<std::string>());
        level_.show(t["frame"]);
        Node* tool = node(t["node"]);
        Node* target = node(t["target"]);
        ASSERT_TRUE(tool && target);
        // The code flies it home in its parent's space: that space is the screen's, or moved by
        // the holder offset the tables give.
        const Vec2 home = point(t["home"]);
        const Vec2 at = tool->getParent()->convertToWorldSpace(tool->getPosition());
        const json holders = data().value("holders", json::object());
        const Vec2 offset = holders.contains(t["node"]) ? point(holders[t["node"]]) : Vec2{};
        EXPECT_NEAR(at.x, home.x + offset.x, 0.01f);
        EXPECT_NEAR(at.y, home.y + offset.y, 0.01f);
        EXPECT_EQ(tool->getPosition(), home);
        // (One picked through another node shows only once held.)
        EXPECT_TRUE(shown(tool) || t.contains("pickThrough"));
        EXPECT_TRUE(target->getWorldBoundingBox().containsPoint(tip(point(t["hint"]))));
        EXPECT_FALSE(tool->getWorldBoundingBox().intersectsRect(target->getWorldBoundingBox()));
        if (t.contains(
                "pickThrough")) {  // the node picked in its place stands where it flies home to
            const Vec2 c = node(t["pickThrough"])->getWorldBoundingBox().center();
            EXPECT_NEAR(c.x, home.x, 1.f);
            EXPECT_NEAR(c.y, home.y, 1.f);
        }
        if (t.contains("dirt")) {  // what fades is seen where the tool rubs
            const auto dirt = find(level_.root.get(), "*/" + t["dirt"].get<std::string>());
            ASSERT_EQ(dirt.size(), 1u);
            EXPECT_TRUE(shown(dirt[0]));
            EXPECT_TRUE(dirt[0]->getWorldBoundingBox().containsPoint(tip(point(t["hint"]))));
        }
    }
}

// After a return the code puts a thing back (a tool at home, or at its guard position after the
// top band) and replays its attention loop: the loop must not move it again.
TEST_P(Level, AttentionLoopsLeaveAReturnedThingWhereTheCodePutIt) {
    const auto stays = [this](Node* n, Vec2 at, const std::string& loop) {
        const TimelineAnimation* a = level_.timeline->findAnimation(loop);
        ASSERT_NE(a, nullptr) << loop;
        level_.show(a->from);
        n->setPosition(at);
        for (int f = a->from; f <= a->to; ++f) level_.timeline->gotoFrameAndPause(f);
        EXPECT_EQ(n->getPosition(), at) << loop;
    };
    for (const auto& t : data()["tools"]) {
        stays(node(t["node"]), point(t.value("guard", t["home"])), t["attention"]);
        stays(node(t["node"]), point(t["home"]), t["attention"]);
    }
    for (const auto& f : data()["families"]) {
        for (std::size_t i = 0; i < f["items"].size(); ++i) {
            level_.show(f["frames"][i]);
            Node* item = node(f["items"][i]);
            stays(item, item->getPosition(),
                  f["prefix"].get<std::string>() + "Ani" + std::to_string(i + 1));
        }
    }
}

TEST_P(Level, ItemsWaitAwayFromTheirTargetAndTheHandPointsIntoIt) {
    for (const auto& f : data()["families"]) {
        const auto& items = f["items"];
        for (std::size_t i = 0; i < items.size(); ++i) {
            SCOPED_TRACE(items[i].get<std::string>());
            level_.show(f["frames"][i]);
            Node* item = node(items[i]);
            Node* target = node(f["targets"].size() == 1 ? f["targets"][0] : f["targets"][i]);
            ASSERT_TRUE(item && target);
            const json& hint = f["hints"][std::min(i, f["hints"].size() - 1)];
            Vec2 at;
            if (hint.is_string()) {  // "target+dx,dy"
                const std::string h = hint.get<std::string>().substr(7);
                at = target->getPosition() +
                     Vec2{std::stof(h), std::stof(h.substr(h.find(',') + 1))};
            } else {
                at = point(hint);
            }
            EXPECT_TRUE(shown(item));
            EXPECT_FALSE(item->getWorldBoundingBox().intersectsRect(target->getWorldBoundingBox()));
            EXPECT_TRUE(target->getWorldBoundingBox().containsPoint(tip(at)));
        }
    }
    // A press button is on screen once its stage has offered it, with the hand pointing into it.
    for (const auto& p : data()["presses"]) {
        SCOPED_TRACE(p.dump());
        level_.show(p["after"]);
        Node* button = node(p["node"]);
        ASSERT_NE(button, nullptr);
        EXPECT_TRUE(shown(button) && inside(kScreen, button->getWorldBoundingBox()));
        if (p.contains("hint")) {
            EXPECT_TRUE(button->getWorldBoundingBox().containsPoint(
                tip(point(p["hint"]), p.value("turn", 0.f))));
        }
    }
}

// A banner may lie over the bottom 64 units, and the button column stands on the left (the last
// room's on the right): where a thing waits to be taken, neither may hide it.
class Reach : public Level {};

TEST_P(Reach, EveryThingOnOfferWaitsAboveTheBottomBandAndClearOfTheButtonColumn) {
    const json& column =
        data().value("buttonColumn", json{{"x", 32}, {"halfWidth", 24}, {"top", 290}});
    const float half = column["halfWidth"].get<float>();
    const Rect under{column["x"].get<float>() - half, 0.f, 2.f * half, column["top"].get<float>()};
    const auto clear = [&](const std::string& name, const json& frame) {
        SCOPED_TRACE(name + " at " + frame.dump());
        level_.show(frame);
        Node* n = node(name);
        ASSERT_NE(n, nullptr);
        if (!shown(n)) return;  // picked through another node, shown only once held
        const Rect box = n->getWorldBoundingBox();
        EXPECT_GE(box.minY(), 64.f);
        EXPECT_FALSE(box.intersectsRect(under));
    };
    for (const auto& t : data()["tools"])
        clear(t.value("pickThrough", t["node"].get<std::string>()), t["frame"]);
    for (const auto& f : data()["families"])
        for (std::size_t i = 0; i < f["items"].size(); ++i) clear(f["items"][i], f["frames"][i]);
}

TEST_P(Level, ThePickerLeavesEveryDropSpotClear) {
    level_.show("dressUpScreenCome");
    Node* grid = node("grid");
    ASSERT_NE(grid, nullptr);
    const Size small = TextureCache::instance().get(GetParam() + "/item_0/small/1.png")->size;
    for (const auto& slot : data()["decoration"]["slots"]) {
        const Vec2 c = grid->convertToWorldSpace(point(slot));
        const Rect box{c.x - small.width / 2, c.y - small.height / 2, small.width, small.height};
        EXPECT_TRUE(inside(kScreen, box));
        for (int k = 1; Node* rect = node("rect" + std::to_string(k)); ++k)
            EXPECT_FALSE(rect->getWorldBoundingBox().intersectsRect(box)) << "rect" << k;
    }
    EXPECT_TRUE(kScreen.containsPoint(point(data()["decoration"]["park"])));
}

// The decoration screen's drop spots, where a child drops what the picker offers: each stands
// whole above the bottom band the host may cover, off the level's button column, and apart
// from the others, so no spot hides another's label or takes its drops.
TEST_P(Level, TheDropSpotsStandApartAndClearOfTheColumnAndTheBottomBand) {
    constexpr float kBottomBand = 64.f;
    // The column of home, sound and the rest: on the left at x = 32 unless the level says.
    const json column =
        data().value("buttonColumn", json{{"x", 32}, {"halfWidth", 24}, {"top", 274}});
    const float half = column["halfWidth"].get<float>();
    const Rect under{column["x"].get<float>() - half, 0.f, 2.f * half, column["top"].get<float>()};
    level_.show("dressUpScreenCome");
    std::vector<std::pair<std::string, Rect>> spots;
    for (int k = 1; Node* rect = node("rect" + std::to_string(k)); ++k)
        spots.emplace_back("rect" + std::to_string(k), rect->getWorldBoundingBox());
    ASSERT_FALSE(spots.empty());
    for (std::size_t i = 0; i < spots.size(); ++i) {
        const auto& [name, box] = spots[i];
        EXPECT_GE(box.minY(), kBottomBand) << name << " reaches into the bottom band";
        EXPECT_TRUE(inside(kScreen, box)) << name;
        EXPECT_FALSE(box.intersectsRect(under)) << name << " lies under the button column";
        for (std::size_t k = i + 1; k < spots.size(); ++k)
            EXPECT_FALSE(box.intersectsRect(spots[k].second)) << name << " over " << spots[k].first;
    }
}

// The rooms laid out for a child who goes by what is seen: at an item's held frame, with the
// hand about to point from it, the item stands whole above the bottom band and is not hidden
// under, nor hides, any other thing still waiting its turn.
class Clear : public Level {};

TEST_P(Clear, AnOfferedItemStandsClearOfTheBottomBandAndOfTheThingsStillWaiting) {
    std::set<std::string> items;
    for (const auto& f : data()["families"])
        for (const auto& i : f["items"]) items.insert(i);
    for (const auto& f : data()["families"]) {
        for (std::size_t i = 0; i < f["items"].size(); ++i) {
            const std::string name = f["items"][i];
            SCOPED_TRACE(name + " at " + f["frames"][i].dump());
            level_.show(f["frames"][i]);
            Node* item = node(name);
            ASSERT_NE(item, nullptr);
            const Rect box = item->getWorldBoundingBox();
            EXPECT_GE(box.minY(), 64.f) << "it reaches into the bottom band";
            for (const auto& other : items) {
                Node* n = node(other);
                if (other == name || !n || !shown(n) || n->getOpacity() == 0) continue;
                EXPECT_FALSE(box.intersectsRect(n->getWorldBoundingBox())) << "over " << other;
            }
        }
    }
}

// A close-up fills the screen when zoomed in, so its title banner's box in the close-up is
// its box on the screen; the progress bar the rubbing fills stands at the top of the screen
// over every close-up, and must leave the banner readable.
TEST_F(Pack, ACloseUpsTitleBannerLiesClearOfTheProgressBar) {
    const struct {
        const char* file;
        const char* title;
    } cases[] = {{"level3.csb", "showerScreenTitle"}, {"level3.csb", "bedZoomTitle"},
                 {"level3.csb", "mirrorZoomTitle"},   {"level3.csb", "vaseZoomTitle"},
                 {"level4.csb", "aquariumTitle"},     {"level2.csb", "fridgeZoominTitle"},
                 {"level2.csb", "sinkZoomTitle"}};
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.file) + " " + c.title);
        Opened o = open(c.file);
        Node* title = one(o.root.get(), c.title);
        Node* bar = one(o.root.get(), "bar");
        ASSERT_NE(title, nullptr);
        ASSERT_NE(bar, nullptr);
        ASSERT_EQ(title->getParent()->getContentSize().width, kScreen.size.width);
        EXPECT_FALSE(title->getBoundingBox().intersectsRect(bar->getWorldBoundingBox()));
        EXPECT_TRUE(inside(kScreen, title->getBoundingBox()));
    }
}

// What a child sees before the hand appears: the thing on offer bounces and a halo behind it
// flares, plain from across a room; and each item with a target of its own shares its colour.
class Offer : public Level {
  protected:
    // The most frequent strongly coloured pixel of a picture, to the nearest 32 per channel.
    static std::array<int, 3> mainColour(const std::string& image) {
        int w = 0, h = 0, comp = 0;
        unsigned char* px =
            stbi_load(FileUtils::instance().fullPath(image).c_str(), &w, &h, &comp, 4);
        std::map<std::array<int, 3>, int> count;
        for (int i = 0; px && i < w * h; ++i) {
            const unsigned char* p = px + 4 * i;
            const int hi = std::max({p[0], p[1], p[2]}), lo = std::min({p[0], p[1], p[2]});
            if (p[3] > 200 && hi - lo > 60) ++count[{p[0] / 32, p[1] / 32, p[2] / 32}];
        }
        stbi_image_free(px);
        std::array<int, 3> best{-1, -1, -1};
        int most = 0;
        for (const auto& [c, n] : count)
            if (n > most) best = c, most = n;
        return best;
    }
    static std::string imageOf(Node* n) {
        auto* s = dynamic_cast<Sprite*>(n);
        return s ? s->getImageName() : "";
    }
    // The colour a target shows now: its own picture's, else that of a mark lit on it.
    static std::array<int, 3> shownColour(Node* target) {
        if (!target) return {-1, -1, -1};
        if (const std::string own = imageOf(target); !own.empty()) return mainColour(own);
        for (const auto& mark : target->getChildren())
            if (shown(mark.get()) && mark->getOpacity() > 0 && !imageOf(mark.get()).empty())
                return mainColour(imageOf(mark.get()));
        return {-1, -1, -1};
    }

    void expectPlainAttention(const std::string& thing, const std::string& loop, int held) {
        SCOPED_TRACE(thing + " in " + loop);
        Node* n = node(thing);
        ASSERT_NE(n, nullptr);
        Node* glow = n->getChildByName(thing + "Glow");
        ASSERT_NE(glow, nullptr) << "no halo behind it";
        EXPECT_LT(glow->getLocalZOrder(), 0) << "the halo is drawn over it";
        const TimelineAnimation* a = level_.timeline->findAnimation(loop);
        ASSERT_NE(a, nullptr);
        float biggest = 0.f;
        int brightest = 0;
        for (int f = a->from; f <= a->to; ++f) {
            level_.timeline->gotoFrameAndPause(f);
            biggest = std::max(biggest, n->getScaleX());
            brightest = std::max(brightest, int(glow->getOpacity()));
            if (f == a->from || f == a->to || f == held) {
                EXPECT_FLOAT_EQ(n->getScaleX(), 1.f) << "frame " << f;
                EXPECT_EQ(glow->getOpacity(), 0) << "frame " << f;
            }
        }
        EXPECT_GE(biggest, 1.25f) << "a faint pulse";
        EXPECT_GE(brightest, 200) << "a faint halo";
        level_.timeline->gotoFrameAndPause(a->from);
        const Rect halo = glow->getWorldBoundingBox(), body = n->getWorldBoundingBox();
        EXPECT_TRUE(halo.containsPoint({body.minX(), body.minY()}) &&
                    halo.containsPoint({body.maxX(), body.maxY()}))
            << "the halo does not reach round it";
    }
};

TEST_P(Offer, EveryOfferedThingBouncesWithAHaloAndItsHeldFrameIsStill) {
    // A tool picked through another node (the mixer in its bowl) offers that node.
    for (const auto& t : data()["tools"])
        expectPlainAttention(t.value("pickThrough", t["node"].get<std::string>()), t["attention"],
                             t["frame"]);
    for (const auto& f : data()["families"])
        for (std::size_t i = 0; i < f["items"].size(); ++i)
            expectPlainAttention(f["items"][i],
                                 f["prefix"].get<std::string>() + "Ani" + std::to_string(i + 1),
                                 f["frames"][i]);
    // A button offered by its own loop ("diggerAni2" offers the digger) calls the same way; its
    // stage starts at the loop's first frame.
    for (const auto& p : data()["presses"]) {
        const std::string name = p["node"], after = p["after"].is_string() ? p["after"] : "";
        if (after.rfind(name + "Ani", 0) != 0) continue;
        const TimelineAnimation* a = level_.timeline->findAnimation(after);
        ASSERT_NE(a, nullptr) << after;
        expectPlainAttention(name, after, a->from);
    }
}

TEST_P(Offer, AnItemWithATargetOfItsOwnSharesItsColourWithIt) {
    // At an item's held frame its own target shows the item's colour, in its picture or in a mark
    // lit on it (one seed bag serves three holes: the hole it wants now wears its ring), and no
    // other target of the family does.
    for (const auto& f : data()["families"]) {
        if (f["targets"].size() < 2) continue;  // one target takes every item
        std::map<std::string, std::array<int, 3>> colourOf;
        std::set<std::array<int, 3>> seen;
        for (std::size_t i = 0; i < f["items"].size(); ++i) {
            const std::string name = f["items"][i];
            SCOPED_TRACE(name + " to " + f["targets"][i].get<std::string>());
            level_.show(f["frames"][i]);
            const auto item = mainColour(imageOf(node(name)));
            EXPECT_NE(item[0], -1) << "no colour on it";
            EXPECT_EQ(item, shownColour(node(f["targets"][i])));
            for (std::size_t k = 0; k < f["targets"].size(); ++k) {
                if (f["targets"][k] != f["targets"][i]) {
                    EXPECT_NE(item, shownColour(node(f["targets"][k]))) << f["targets"][k];
                }
            }
            if (colourOf.emplace(name, item).second) {
                EXPECT_TRUE(seen.insert(item).second) << "the same colour as another item";
            }
        }
    }
}

// Pieces of one family that click into different places tell themselves apart by colour and
// outline, not by a word: a child who cannot read matches each to its gap by eye.
class Pieces : public Offer {
  protected:
    // The share of pixels solid in one picture and not in the other, of those solid in either.
    static double outlineDifference(const std::string& a, const std::string& b) {
        int wa = 0, ha = 0, wb = 0, hb = 0, comp = 0;
        auto& files = FileUtils::instance();
        unsigned char* pa = stbi_load(files.fullPath(a).c_str(), &wa, &ha, &comp, 4);
        unsigned char* pb = stbi_load(files.fullPath(b).c_str(), &wb, &hb, &comp, 4);
        double share = 1.0;
        if (pa && pb && wa == wb && ha == hb) {
            int either = 0, one = 0;
            for (int i = 0; i < wa * ha; ++i) {
                const bool sa = pa[4 * i + 3] > 128, sb = pb[4 * i + 3] > 128;
                either += sa || sb;
                one += sa != sb;
            }
            share = either ? static_cast<double>(one) / either : 0.0;
        }
        stbi_image_free(pa);
        stbi_image_free(pb);
        return share;
    }
};

TEST_P(Pieces, PiecesBoundForDifferentPlacesDifferInColourAndOutline) {
    int pairs = 0;
    for (const auto& f : data()["families"]) {
        std::set<std::string> distinct;
        for (const auto& item : f["items"]) distinct.insert(item.get<std::string>());
        if (distinct.size() < 2) continue;  // one thing for every place (the hammer): no pair
        const std::string prefix = f["prefix"];
        std::vector<std::pair<std::string, Vec2>> rest;  // each piece where its move leaves it
        for (std::size_t i = 0; i < f["items"].size(); ++i) {
            const std::string name = f["items"][i];
            level_.show(prefix + "Move" + std::to_string(i + 1));
            Node* n = node(name);
            ASSERT_NE(n, nullptr) << name;
            rest.emplace_back(name, n->getParent()->convertToWorldSpace(n->getPosition()));
        }
        for (std::size_t i = 0; i < rest.size(); ++i)
            for (std::size_t k = i + 1; k < rest.size(); ++k) {
                const auto& [a, at] = rest[i];
                const auto& [b, bt] = rest[k];
                if (a == b || (std::abs(at.x - bt.x) < 1.f && std::abs(at.y - bt.y) < 1.f))
                    continue;
                SCOPED_TRACE(a + " and " + b);
                ++pairs;
                const std::string ia = imageOf(node(a)), ib = imageOf(node(b));
                EXPECT_NE(mainColour(ia), mainColour(ib));
                EXPECT_GT(outlineDifference(ia, ib), 0.15) << ia << " and " << ib;
            }
    }
    EXPECT_GT(pairs, 0) << "no pieces bound for different places";
}

INSTANTIATE_TEST_SUITE_P(Levels, Clear, ::testing::ValuesIn(roomNames()));

INSTANTIATE_TEST_SUITE_P(Levels, Offer, ::testing::ValuesIn(roomNames()));

INSTANTIATE_TEST_SUITE_P(Rooms, Pieces, ::testing::Values("level1", "level2", "level3"));

INSTANTIATE_TEST_SUITE_P(Levels, Level, ::testing::ValuesIn(roomNames()));
INSTANTIATE_TEST_SUITE_P(Levels, Reach, ::testing::ValuesIn(roomNames()));

// Level 4 beyond the tables every level shares: one seed bag and one watering can serve three
// holes, the pot's fish move into the aquarium, and the button column stands on the right.
class Level4 : public Pack {
  protected:
    void SetUp() override {
        Pack::SetUp();
        level_ = open("level4.csb");
    }
    Node* node(const std::string& name) { return one(level_.root.get(), name); }
    static const json& data() { return rooms()["level4"]; }

    Opened level_;
};

TEST_F(Level4, EachPieceWaitsAwayFromEveryHoleAndTheHandPointsIntoItsOwnOnly) {
    for (const auto& f : data()["families"]) {
        const auto& targets = f["targets"];
        if (targets.size() < 2) continue;
        for (std::size_t i = 0; i < f["items"].size(); ++i) {
            SCOPED_TRACE(f["prefix"].get<std::string>() + std::to_string(i + 1));
            level_.show(f["frames"][i]);
            Node* piece = node(f["items"][i]);
            ASSERT_NE(piece, nullptr);
            const Vec2 tip =
                node(targets[i])->getPosition() + Vec2{30.f, 30.f} + point(data()["handTip"]);
            for (std::size_t k = 0; k < targets.size(); ++k) {
                const Rect box = node(targets[k])->getWorldBoundingBox();
                EXPECT_FALSE(piece->getWorldBoundingBox().intersectsRect(box)) << targets[k];
                EXPECT_EQ(box.containsPoint(tip), k == i) << targets[k];
            }
        }
    }
}

TEST_F(Level4, ThePotsFishMoveIntoTheAquarium) {
    const struct {
        const char* at;
        bool inPot, inAquarium;
    } cases[] = {{"potAni", true, false}, {"potMove", false, true}};
    for (const auto& c : cases) {
        level_.show(c.at);
        for (const char* fish : {"fish1", "fish2"}) {
            EXPECT_EQ(shown(find(level_.root.get(), std::string("*/pot/") + fish)[0]), c.inPot)
                << c.at << " " << fish;
            EXPECT_EQ(find(level_.root.get(), std::string("*/aquariu/") + fish)[0]->isVisible(),
                      c.inAquarium)
                << c.at << " " << fish;
        }
    }
}

// Home, sound, camera and more games stand at x = 928: at every frame where the player acts
// (the held frames, each animation's end), nothing the code hit-tests lies under them.
TEST_F(Level4, NothingThePlayerTouchesLiesUnderTheButtonColumn) {
    const json& column = data()["buttonColumn"];
    const float half = column["halfWidth"].get<float>();
    const Rect under{column["x"].get<float>() - half, 0.f, 2.f * half, column["top"].get<float>()};
    const json& file = contract()["layouts"]["level4.csb"];
    std::vector<json> frames(file["frames"].begin(), file["frames"].end());
    for (const auto& a : file["animations"]) frames.push_back(a);
    for (const auto& frame : frames) {
        level_.show(frame);
        for (const auto& [path, kind] : file["nodes"].items()) {
            if (kind != "hit") continue;
            const Node* n = find(level_.root.get(), path)[0];
            EXPECT_FALSE(shown(n) && n->getWorldBoundingBox().intersectsRect(under))
                << path << " at " << frame;
        }
    }
}

}  // namespace
