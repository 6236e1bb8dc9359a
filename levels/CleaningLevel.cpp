/*
 * Runs one level as its LevelSpec describes it. init loads the layout, particles and timelines,
 * then lets the mechanics, the decoration picker and the button column set themselves up; the
 * spec's intro script starts once the scene transition has finished. A new touch passes through
 * the button column, then the spec's things, then the picker, while moves and ends go to the
 * picker and to every thing listed for them. The offer queries read the state of the mechanics and
 * the picker to tell what the player could do next.
 */
#include "levels/CleaningLevel.h"

#include <algorithm>
#include <cstdlib>

#include "base/NodeUtil.h"
#include "base/ScreenKit.h"
#include "base/Settings.h"
#include "engine/actions/Action.h"
#include "engine/core/Log.h"
#include "engine/director/Director.h"
#include "engine/layout/Layout.h"
#include "engine/layout/Timeline.h"
#include "engine/scene/ParticleSystem.h"
#include "engine/scene/Physics.h"
#include "engine/scene/Sprite.h"
#include "engine/scene/TextureCache.h"
#include "promotion/exitMenu.h"

using namespace engine;

CleaningLevel::CleaningLevel(LevelSpec def) : def_(std::move(def)) {}

CleaningLevel::~CleaningLevel() = default;

// Takes a plain name or a path. For "a/b/c" the first part "a" is sought among the root's direct
// children, then at any depth, and "b/c" is resolved from there. An empty name, or a call before
// the root is loaded, gives null without a log line.
Node* CleaningLevel::node(std::string_view name) const {
    if (!root_ || name.empty()) return nullptr;
    const auto slash = name.find('/');
    const std::string_view first = name.substr(0, slash);
    Node* n = root_->getChildByName(first);
    if (!n) n = root_->findDescendant(first);
    if (slash != std::string_view::npos) n = findNode(n, name.substr(slash + 1));
    if (!n) noNodeCalled(name);
    return n;
}

Node* CleaningLevel::childOf(Node* parent, std::string_view name) const {
    Node* n = game::child(parent, name);
    // Logged only when the parent exists, so one missing parent does not bring a message for each
    // child sought under it.
    if (parent && !n) noNodeCalled(name);
    return n;
}

void CleaningLevel::noNodeCalled(std::string_view name) const {
    // emplace reports false for a name already in the set, so a lookup repeated during play logs
    // its name once per level.
    if (!namesNotFound_.emplace(name).second) return;
    log("LEVEL: [%s] level %d has no node \"%.*s\"; what needs it does nothing",
        def_.sceneFile.c_str(), def_.number, static_cast<int>(name.size()), name.data());
}

Node* CleaningLevel::handPointer() const {
    return hand_;
}

Node* CleaningLevel::carriedSprite() const {
    return picker_.state().selecItem;
}

// --- creation

bool CleaningLevel::init(PhysicsWorld* world) {
    if (!Layer::init()) return false;
    TextureCache::instance().removeAllTextures();
    topBandGuard_ = true;
    game::addBlackCover(this);
    setPhyWorld(world);
    listenForEvents();
    // The root must be in place before addParticles, whose node() lookups give null without it,
    // and before startTimelines, which runs an action on it.
    loadRoot();
    addParticles();
    startTimelines();
    mechanics_.lookUp();
    lookUpLevelNodes();
    picker_.build();
    buttons_.build();
    addHandPointer();
    if (Guidance::on()) scheduleUpdate();
    return true;
}

void CleaningLevel::setPhyWorld(PhysicsWorld* world) {
    world_ = world;
    const Size visible = Director::instance().getVisibleSize();
    const Vec2 origin = Director::instance().getVisibleOrigin();
    auto edge = Node::create();
    edge->setPhysicsBody(
        PhysicsBody::createEdgeBox(visible, PhysicsMaterial{0.1f, 0.5f, 0.5f}, 3.f));
    // The edge box is centred on its node, so the node goes to the middle of the visible area: a
    // 960 by 640 area with its origin at 0, 0 puts it at 480, 320.
    edge->setPosition(origin.x + visible.width / 2.f, origin.y + visible.height / 2.f);
    addChild(edge);
}

void CleaningLevel::listenForEvents() {
    auto& dispatcher = Director::instance().getEventDispatcher();
    auto contact = PhysicsContactListener::create();
    // Both answers are false, so this level accepts no contact between bodies.
    contact->onContactBegin = [] { return false; };
    contact->onContactPreSolve = [] { return false; };
    contact->onContactPostSolve = [] {};
    dispatcher.addEventListenerWithSceneGraphPriority(contact, this);
    game::ignoreAccelerometer(this);
    touchListener_ = game::listenForTouches(
        this, {[this](Touch& t) { return onTouchBegan(t); }, [this](Touch& t) { onTouchMoved(t); },
               [this](Touch& t) { onTouchEnded(t); }});
}

void CleaningLevel::loadRoot() {
    auto root = loadLayout(def_.sceneFile);
    // root_ is a plain pointer; the scene tree keeps the node alive once it is added. The
    // particles and the hand are held the same way.
    root_ = root.get();
    addChild(root, 0);
}

// The burst of every success and the sparkle under the finger, then the level's own
// particles, stopped until their stage needs them.
void CleaningLevel::addParticles() {
    auto explosion = ParticleSystem::create("particles/explosion.plist");
    auto sparkle = ParticleSystem::create("particles/moveParticle.plist");
    explosion_ = explosion.get();
    sparkle_ = sparkle.get();
    explosion->setPosition(480.f, 320.f);
    sparkle->setPosition(480.f, 320.f);
    addChild(explosion, 5);
    addChild(sparkle, 6);
    explosion->stopSystem();
    sparkle->stopSystem();
    explosion->setScale(1.f);
    for (const auto& name : def_.stoppedParticles) game::stopEmitting(node(name));
}

void CleaningLevel::startTimelines() {
    main_ = loadTimeline(def_.sceneFile);
    root_->runAction(main_);
    // Held on frame 0 until something plays it. decorationOnOffer relies on isPlaying() of this
    // timeline to know when the screen has come to rest.
    main_->gotoFrameAndPause(0);
    character_ = childOf(root_, "char");
    characterTimeline_ = loadTimeline(def_.characterFile);
    if (character_) character_->runAction(characterTimeline_);
}

void CleaningLevel::addHandPointer() {
    auto hand = Sprite::create("hand-XS.png");
    hand->setName("hand");  // so a script or a test can find it
    hand_ = hand.get();
    // The movement is set up once, while the hand is still hidden; showHand and hideHand then
    // change only its place, turn and visibility.
    music_.shakeNodeEase(hand_, 0.f, -5.f, 0.5f);
    hand->setVisible(false);
    addChild(hand, 7);
}

void CleaningLevel::onEnter() {
    music_.loadInterAd(this, nullptr);
    if (auto dialog = exitMenu::createExitMenu(nullptr, this)) {
        exitDialog_ = dialog.get();
        dialog->setGlobalZOrder(10.f);
        // Added before Layer::onEnter, so the dialog enters together with the level's other
        // children.
        addChild(dialog, 30);
    }
    Layer::onEnter();
}

void CleaningLevel::onEnterTransitionDidFinish() {
    Layer::onEnterTransitionDidFinish();
    // Effects are stopped before the intro script runs, so the intro's own sounds are not cut off.
    music_.stopAllEffect();
    LevelScript s = script();
    if (def_.intro) def_.intro(s);
    s.runOn(this);
}

void CleaningLevel::charAni() {
    game::runIdleLoop(this, characterTimeline_);
}

// The result is ignored: the buttons hidden for the picture must come back whether or not the
// capture succeeded.
void CleaningLevel::onScreenShot(bool, const std::string&) {
    buttons_.onScreenShot();
}

// --- helpers for scripts

void CleaningLevel::burst() {
    if (explosion_) explosion_->resetSystem();
}

void CleaningLevel::voice() {
    // The remainder runs from 0 to 8, so files 0.mp3 to 8.mp3 must exist: a random value of 31
    // plays 4.mp3.
    music_.playEffect("sounds/expressions/" + std::to_string(std::rand() % 9) + ".mp3");
}

void CleaningLevel::done() {
    music_.playEffect("sounds/completion.mp3");
}

void CleaningLevel::showHand(Vec2 where, std::optional<float> turn) {
    hand_->setPosition(where);
    // Without a turn the hand keeps the rotation of the last call that gave one.
    if (turn) hand_->setRotation(*turn);
    hand_->setVisible(true);
}

void CleaningLevel::hideHand() {
    hand_->setVisible(false);
}

// --- the road of a touch: the button column, the level's things in its order, the picker

bool CleaningLevel::onTouchBegan(Touch& touch) {
    guidance_.touchBegins();
    const bool claimed = touchBegan(touch);
    guidance_.touchBegan(touch.getLocation(), claimed);
    return claimed;
}

bool CleaningLevel::touchBegan(Touch& touch) {
    logDebug(" __ %d  __ e = %d", settings::touchState(), promotionLock());
    // Tested before the sparkle moves, so a locked level shows no reaction and leaves the touch
    // unclaimed.
    if (promotionLock()) return false;
    const Vec2 gl = touch.getLocation();
    // The column tests most of its buttons in the level's own space, while the things and the
    // picker take the untransformed point.
    const Vec2 point = convertToNodeSpace(gl);
    sparkle_->setPosition(point);
    sparkle_->resetSystem();

    // False means a press on next or a question before leaving, so neither the things nor the
    // picker may act on this touch.
    if (!buttons_.touchBegan(point, gl)) return false;

    sparkle_->setPosition(point);
    sparkle_->resetSystem();
    // The first thing to take the touch ends the search, so the spec's order decides between
    // overlapping things, and the picker gets only what none of them took.
    for (const Thing& t : def_.beganOrder)
        if (mechanics_.began(t, gl)) return true;
    return picker_.began(gl);
}

void CleaningLevel::onTouchMoved(Touch& touch) {
    const Vec2 gl = touch.getLocation();
    sparkle_->setPosition(convertToNodeSpace(gl));
    picker_.moved(gl);
    // Unlike the start of a touch, a move goes to every listed thing, whichever of them took the
    // touch; the end does the same.
    for (const Thing& t : def_.movedOrder) mechanics_.moved(t, gl);
}

void CleaningLevel::onTouchEnded(Touch&) {
    guidance_.touchEnded();
    sparkle_->stopSystem();
    picker_.ended();
    for (const Thing& t : def_.endedOrder) mechanics_.ended(t);
}

// --- what is on offer

CleaningLevel::Offer CleaningLevel::currentOffer() const {
    // Things come before decorations, and a default Offer stands for nothing on offer.
    if (auto o = thingOnOffer()) return *o;
    if (auto o = decorationOnOffer()) return *o;
    return {};
}

// Looks at tools, then families, then presses, and answers with the first match: with tools 0 and
// 2 pickable it is tool 0, whatever the families hold. The state lists are indexed like the
// spec's, so s.tools[i] and def_.tools[i] must be the same tool.
std::optional<CleaningLevel::Offer> CleaningLevel::thingOnOffer() const {
    const Mechanics::State& s = things();
    for (std::size_t i = 0; i < s.tools.size(); ++i) {
        if (!s.tools[i].pickable) continue;
        return Offer{Offer::Kind::Tool, s.tools[i].pickNode, s.tools[i].target,
                     def_.tools[i].kind == ToolKind::Rub, static_cast<int>(i)};
    }
    for (std::size_t fi = 0; fi < s.families.size(); ++fi) {
        const Mechanics::FamilyState& f = s.families[fi];
        for (std::size_t i = 0; i < f.nodes.size(); ++i) {
            if (!f.pickable[i]) continue;
            // The last field is the family's index, not the item's: item 2 of family 1 gives that
            // item's node with index 1.
            return Offer{Offer::Kind::Item, f.nodes[i],
                         mechanics_.targetOf(static_cast<int>(fi), static_cast<int>(i)), false,
                         static_cast<int>(fi)};
        }
    }
    for (std::size_t i = 0; i < s.presses.size(); ++i) {
        const auto& armed = s.presses[i].armed;
        // A press is on offer while at least one of its armed flags is set; an empty list counts
        // as unarmed.
        if (std::find(armed.begin(), armed.end(), true) == armed.end()) continue;
        return Offer{Offer::Kind::Press, s.presses[i].node, nullptr, false, static_cast<int>(i)};
    }
    return std::nullopt;
}

std::optional<CleaningLevel::Offer> CleaningLevel::decorationOnOffer() const {
    const DecorationPicker::State& d = picker_.state();
    // The tick wins over any category still open, but only once it is visible.
    if (d.decoAllPlaced && d.tickBtn && d.tickBtn->isVisible())
        return Offer{Offer::Kind::Tick, d.tickBtn, nullptr, false, -1};
    // The picker is on offer once the decoration screen has come in and stopped moving.
    const Rect screen{0.f, 0.f, 960.f, 640.f};
    for (std::size_t k = 0; k < d.decoTargetOpen.size(); ++k) {
        // decoTargetOpen, categoryButtons and dropTargets share the index k. A button whose centre
        // is at x 1100 lies outside the 960 wide screen and is passed over, as is every button
        // while the main timeline plays.
        Node* button = d.categoryButtons[k];
        if (!d.decoTargetOpen[k] || !button || main_->isPlaying() ||
            !screen.containsPoint(button->getWorldBoundingBox().center()))
            continue;
        return Offer{Offer::Kind::Decoration, button, d.dropTargets[k], false, static_cast<int>(k)};
    }
    return std::nullopt;
}
