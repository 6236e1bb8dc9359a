// The back key's dialog is seen over whatever dialog is open when it is pressed. Its "yes"
// answers taps wherever it lies, seen or not, so a dialog drawn under another would let a
// child end the game by tapping a picture that hides it.
#include <gtest/gtest.h>

#include <functional>
#include <ostream>
#include <string>
#include <vector>

#include "app/AppDelegate.h"
#include "app/Autoplay.h"
#include "engine/director/Director.h"
#include "engine/headless/HeadlessBackend.h"
#include "engine/scene/ParticleSystem.h"
#include "engine/scene/Render.h"
#include "engine/scene/Scene.h"
#include "engine/scene/Sprite.h"
#include "progress/LevelUp.h"
#include "promotion/GamePlay.h"
#include "promotion/exitMenu.h"
#include "support/GameFixture.h"

using namespace engine;

namespace {

// Searches depth first and tests the node itself before its children, so the outermost match on
// the earliest branch is returned. The result is a plain pointer into the tree, or null when
// nothing of type T is there.
template <class T>
T* findUnder(Node& n) {
    if (auto* t = dynamic_cast<T*>(&n)) return t;
    for (const auto& c : n.getChildren())
        if (T* t = findUnder<T>(*c)) return t;
    return nullptr;
}

// Pictures and particles: what a child can see (layers and layout roots draw nothing).
bool draws(const Node* n) {
    return dynamic_cast<const Sprite*>(n) || dynamic_cast<const ParticleSystem*>(n);
}

// Walks up the parent chain starting at the node itself, so a node counts as being under itself. A
// picture nested several levels deep in a dialog therefore still belongs to that dialog.
bool under(const Node* n, const Node* ancestor) {
    for (; n; n = n->getParent())
        if (n == ancestor) return true;
    return false;
}

// Same depth-first order as findUnder, but matches on the node's name. With duplicate names the
// first one met wins.
Node* named(Node& n, const std::string& name) {
    if (n.getName() == name) return &n;
    for (const auto& c : n.getChildren())
        if (Node* found = named(*c, name)) return found;
    return nullptr;
}

// One way to have a dialog open. The two functions are kept apart because the test looks the
// dialog up only after reach has run, in whatever scene is then running.
struct OpenDialog {
    const char* name;
    // From launch to the dialog, open and answering.
    std::function<void()> reach;
    std::function<Node*(Scene&)> dialog;
};

// Lets googletest print the case by its name instead of dumping the bytes of two std::function
// objects.
void PrintTo(const OpenDialog& d, std::ostream* os) {
    *os << d.name;
}

class ExitDialogSeen : public test::GameTest, public ::testing::WithParamInterface<OpenDialog> {};

TEST_P(ExitDialogSeen, OverTheOpenDialog) {
    AppDelegate app;
    app.applicationDidFinishLaunching();
    // A failed ASSERT inside reach returns from that lambda only, so the test body carries on. The
    // two null checks below are what stop it then.
    GetParam().reach();
    Scene* scene = Director::instance().getRunningScene();
    ASSERT_NE(scene, nullptr);
    Node* dialog = GetParam().dialog(*scene);
    ASSERT_NE(dialog, nullptr) << "the dialog is not open";

    headless::keyReleased(KeyCode::Back);
    wait(1.5);
    exitMenu* exit = findUnder<exitMenu>(*scene);
    ASSERT_NE(exit, nullptr);
    ASSERT_TRUE(exit->isShown());

    std::vector<DrawItem> items;
    collectDrawList(*scene, items);
    // Both start at values that mean "not found". Zero is also a real index, so the dialog needs
    // the separate dialogDrawn flag, while items.size() can't be an index and serves as its own
    // mark.
    std::size_t lastOfDialog = 0, firstOfExit = items.size();
    bool dialogDrawn = false;
    for (std::size_t i = 0; i < items.size(); ++i) {
        if (!draws(items[i].node)) continue;
        // Overwritten at each match, so it ends as the topmost picture of the open dialog. The
        // next line keeps its first match instead, the lowest picture of the back key's dialog.
        if (under(items[i].node, dialog)) lastOfDialog = i, dialogDrawn = true;
        if (under(items[i].node, exit) && firstOfExit == items.size()) firstOfExit = i;
    }
    ASSERT_TRUE(dialogDrawn);
    ASSERT_LT(firstOfExit, items.size()) << "the back key's dialog draws nothing";
    // Later items in the list are drawn over earlier ones. If the open dialog's pictures sit at 4
    // to 9, an exit dialog starting at 10 passes, while one starting at 7 fails even if the rest
    // of it lies on top.
    EXPECT_GT(firstOfExit, lastOfDialog)
        << items[lastOfDialog].node->getName() << " of the open dialog is drawn over "
        << items[firstOfExit].node->getName() << " of the back key's dialog";
}

INSTANTIATE_TEST_SUITE_P(
    Dialogs, ExitDialogSeen,
    ::testing::Values(OpenDialog{"LevelComplete",
                                 [] {
                                     Autoplay bot([](const std::string&) {});
                                     // The running scene can be null between scenes, so it is
                                     // checked before the search. The bot plays until a LevelUp is
                                     // somewhere in the tree.
                                     bot.stopWhen([] {
                                         Scene* s = Director::instance().getRunningScene();
                                         return s && findUnder<LevelUp>(*s);
                                     });
                                     ASSERT_TRUE(bot.run()) << bot.failure();
                                     headless::advance(3.0);  // its buttons answer
                                 },
                                 [](Scene& s) -> Node* { return findUnder<LevelUp>(s); }},
                      OpenDialog{"MoreGames",
                                 [] {
                                     headless::advance(8.0);
                                     Scene* s = Director::instance().getRunningScene();
                                     ASSERT_NE(s, nullptr);
                                     Node* button = named(*s, "moreGames");
                                     ASSERT_NE(button, nullptr);
                                     // The centre is taken in world coordinates once the menu has
                                     // had its eight seconds, and both touch phases use the same
                                     // point so that they make a tap and not a drag.
                                     const Vec2 at = button->getWorldBoundingBox().center();
                                     headless::touch(TouchPhase::Began, at);
                                     headless::touch(TouchPhase::Ended, at);
                                     headless::advance(2.0);
                                 },
                                 [](Scene& s) -> Node* { return findUnder<GamePlay>(s); }}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace
