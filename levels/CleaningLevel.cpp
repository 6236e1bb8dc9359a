#include "levels/CleaningLevel.h"

#include <algorithm>
#include <cstdlib>

#include "app/NodeUtil.h"
#include "app/ScreenKit.h"
#include "app/Settings.h"
#include "engine/actions/Action.h"
#include "engine/core/Log.h"
#include "engine/director/Director.h"
#include "engine/layout/Layout.h"
#include "engine/layout/Timeline.h"
#include "engine/platform/Platform.h"
#include "engine/scene/ParticleSystem.h"
#include "engine/scene/Physics.h"
#include "engine/scene/Sprite.h"
#include "engine/scene/TextureCache.h"
#include "progress/LevelUp.h"
#include "promotion/GamePlay.h"
#include "promotion/exitMenu.h"
#include "ui/GamePlaySceneSelection.h"

using namespace engine;

namespace {
constexpr const char* kSelection = "sounds/selection.mp3";
constexpr float kTopBand = 544.f;
constexpr double kRubStep = 0.004;

bool overlap(const Node* a, const Node* b) {
    return a && b && a->getWorldBoundingBox().intersectsRect(b->getWorldBoundingBox());
}
}  // namespace

CleaningLevel::CleaningLevel(LevelSpec def) : def_(std::move(def)) {}

CleaningLevel::~CleaningLevel() = default;

Node* CleaningLevel::node(const std::string& name) const {
    if (!root_ || name.empty()) return nullptr;
    if (Node* n = root_->getChildByName(name)) return n;
    return root_->findDescendant(name);
}

Node* CleaningLevel::handPointer() const {
    return hand_;
}

Node* CleaningLevel::carriedSprite() const {
    return selecItem_;
}

Node* CleaningLevel::categoryButton(int k) const {
    return k >= 0 && k < static_cast<int>(categoryButtons_.size()) ? categoryButtons_[k] : nullptr;
}

Node* CleaningLevel::dropTarget(int k) const {
    return k >= 0 && k < static_cast<int>(dropTargets_.size()) ? dropTargets_[k] : nullptr;
}

bool CleaningLevel::init(PhysicsWorld* world) {
    if (!Layer::init()) return false;
    TextureCache::instance().removeAllTextures();
    promotionLock_ = false;
    topBandGuard_ = true;
    rubSoundOn_ = false;

    game::addBlackCover(this);

    setPhyWorld(world);
    auto& dispatcher = Director::instance().getEventDispatcher();
    auto contact = PhysicsContactListener::create();
    contact->onContactBegin = [] { return false; };
    contact->onContactPreSolve = [] { return false; };
    contact->onContactPostSolve = [] {};
    dispatcher.addEventListenerWithSceneGraphPriority(contact, this);
    game::ignoreAccelerometer(this);
    touchListener_ = game::listenForTouches(
        this, {[this](Touch& t) { return onTouchBegan(t); }, [this](Touch& t) { onTouchMoved(t); },
               [this](Touch& t) { onTouchEnded(t); }});

    auto root = loadLayout(def_.sceneFile);
    root_ = root.get();
    addChild(root, 0);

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

    main_ = loadTimeline(def_.sceneFile);
    root_->runAction(main_);
    main_->gotoFrameAndPause(0);

    character_ = game::child(root_, "char");
    characterTimeline_ = loadTimeline(def_.characterFile);
    if (character_) character_->runAction(characterTimeline_);

    bar_ = game::child(root_, "bar");
    bar1_ = game::child(bar_, "bar1");
    if (bar_) bar_->setVisible(false);
    if (bar1_) bar1_->setScaleX(0.f);

    // The level's things, looked up once: a touch only ever reads these handles.
    for (const ToolSpec& t : def_.tools) {
        ToolState s;
        s.node = node(t.node);
        s.pickNode = t.pickThrough.empty() ? s.node : node(t.pickThrough);
        s.target = node(t.target);
        s.particle = game::particles(node(t.particle));
        tools_.push_back(s);
    }
    for (const FamilySpec& f : def_.families) {
        FamilyState s;
        for (const auto& n : f.items) s.nodes.push_back(node(n));
        for (const auto& n : f.targets) s.targets.push_back(node(n));
        s.starts.assign(f.items.size(), {});
        s.pickable.assign(f.items.size(), false);
        s.dragging.assign(f.items.size(), false);
        families_.push_back(std::move(s));
    }
    for (const PressSpec& p : def_.presses) {
        PressState s;
        s.node = node(p.node);
        s.space = p.parentSpace.empty() ? nullptr : node(p.parentSpace);
        presses_.push_back(s);
    }
    lookUpLevelNodes();

    // Decoration picker: every sprite is built now and only shown or hidden later.
    const DecorationSpec& d = def_.decoration;
    grid_ = game::child(root_, "grid");
    up_ = game::child(grid_, "up");
    down_ = game::child(grid_, "down");
    if (grid_) grid_->setVisible(false);
    selecItem_ = dynamic_cast<Sprite*>(game::child(root_, "selecItem"));
    if (selecItem_) {
        selecItem_->setVisible(false);
        selecItem_->setLocalZOrder(1);
    }
    tickBtn_ = game::child(root_, "tickBtn");
    if (tickBtn_) tickBtn_->setScale(0.f);
    for (int k = 0; k < d.categoryCount; ++k) {
        const std::string n = std::to_string(k + 1);
        categoryButtons_.push_back(game::child(root_, "btn" + n));
        Node* rect = game::child(root_, "rect" + n);
        dropTargets_.push_back(rect);
        dropTargetPositions_.push_back(rect ? rect->getPosition() : Vec2{});
        decorationNodes_.push_back(
            k < static_cast<int>(d.decorationNodes.size()) ? node(d.decorationNodes[k]) : nullptr);
        Node* hint = game::child(root_, "handP" + n);
        if (hint) {
            hint->setVisible(false);
            music_.shakeNode(hint, 2.f, -5.f, 0.2f);
        }
        decoHints_.push_back(hint);
        gridFolders_.push_back(d.itemPrefix + std::to_string(k) + "/");
    }
    gridItems_.assign(d.categoryCount, {});
    for (int k = 0; k < d.categoryCount; ++k) {
        for (int p = 0; p < d.pagesPerCategory; ++p) {
            for (int s = 0; s < d.slotsPerPage; ++s) {
                const int c = p * d.slotsPerPage + s;
                auto sprite =
                    Sprite::create(gridFolders_[k] + "small/" + std::to_string(c + 1) + ".png");
                sprite->setPosition(d.slotPositions[s]);
                sprite->setTag(c);
                gridItems_[k].push_back(sprite.get());
                if (grid_) grid_->addChild(sprite, 3);
            }
        }
    }
    gridCategory_ = 0;
    gridPage_ = 0;
    decoTargetOpen_.assign(d.categoryCount, true);

    // The button column.
    const float x = def_.buttonColumnX;
    auto more = Sprite::create("moreGames.png");
    more->setPosition(x, 37.f);
    more->setScale(0.85f);
    more->setScale(0.f);
    more->setVisible(false);
    moreGames_ = more.get();
    addChild(more, 1);
    auto home = Sprite::create("home.png");
    home->setPosition(x, 100.f);
    home_ = home.get();
    addChild(home, 1);
    music_.addSoundButton(x, 150.f, this);
    auto next = Sprite::create("next.png");
    next->setPosition(x, def_.nextY);
    if (!def_.hasNext) next->setScale(0.f);
    next_ = next.get();
    addChild(next, 1);
    auto camera = Sprite::create("camera.png");
    camera->setPosition(x, def_.cameraY);
    camera->setScale(def_.cameraScale);
    camera_ = camera.get();
    addChild(camera, 3);
    auto hand = Sprite::create("hand-XS.png");
    hand_ = hand.get();
    music_.shakeNodeEase(hand_, 0.f, -5.f, 0.5f);
    hand->setVisible(false);
    addChild(hand, 7);
    return true;
}

void CleaningLevel::setPhyWorld(PhysicsWorld* world) {
    world_ = world;
    const Size visible = Director::instance().getVisibleSize();
    const Vec2 origin = Director::instance().getVisibleOrigin();
    auto edge = Node::create();
    edge->setPhysicsBody(
        PhysicsBody::createEdgeBox(visible, PhysicsMaterial{0.1f, 0.5f, 0.5f}, 3.f));
    edge->setPosition(origin.x + visible.width / 2.f, origin.y + visible.height / 2.f);
    addChild(edge);
}

void CleaningLevel::onEnter() {
    music_.loadInterAd(this, nullptr);
    if (auto dialog = exitMenu::createExitMenu(nullptr, this)) {
        exitDialog_ = dialog.get();
        dialog->setGlobalZOrder(10.f);
        addChild(dialog, 30);
    }
    Layer::onEnter();
}

void CleaningLevel::onEnterTransitionDidFinish() {
    Layer::onEnterTransitionDidFinish();
    music_.stopAllEffect();
    LevelScript s = script();
    if (def_.intro) def_.intro(s);
    s.runOn(this);
}

void CleaningLevel::charAni() {
    runAction(repeatForever(sequence({
        delayTime(1.0),
        callFunc([this] { characterTimeline_->play("ani1", false); }),
        delayTime(3.333),
        callFunc([this] { characterTimeline_->play("ani2", false); }),
        delayTime(2.333),
    })));
}

void CleaningLevel::moreappCheck() {
    game::whenClosed(this, settings::moreAppClick, [this] { promotionLock_ = false; });
}

void CleaningLevel::onScreenShot(bool, const std::string&) {
    music_.enableSceneTouch();
    home_->setVisible(true);
    camera_->setVisible(true);
    next_->setVisible(true);
    music_.showSoundBtn();
}

// --- helpers for scripts

void CleaningLevel::burst() {
    if (explosion_) explosion_->resetSystem();
}

void CleaningLevel::voice() {
    music_.playEffect("sounds/expressions/" + std::to_string(std::rand() % 9) + ".mp3");
}

void CleaningLevel::done() {
    music_.playEffect("sounds/completion.mp3");
}

void CleaningLevel::setToolPickable(int tool, bool pickable) {
    tools_[tool].pickable = pickable;
}

void CleaningLevel::setItemPickable(int family, int item, bool pickable) {
    families_[family].pickable[item] = pickable;
}

void CleaningLevel::storeStartPositions(int family) {
    FamilyState& f = families_[family];
    for (std::size_t i = 0; i < f.nodes.size(); ++i)
        f.starts[i] = f.nodes[i] ? f.nodes[i]->getPosition() : Vec2{};
}

void CleaningLevel::arm(int press) {
    presses_[press].armed = true;
}

void CleaningLevel::showHand(Vec2 where) {
    hand_->setPosition(where);
    hand_->setVisible(true);
}

void CleaningLevel::hideHand() {
    hand_->setVisible(false);
}

Vec2 CleaningLevel::inParentSpace(const Node* n, Vec2 gl) const {
    const Node* parent = n ? n->getParent() : nullptr;
    return parent ? parent->convertToNodeSpace(gl) : gl;
}

Node* CleaningLevel::targetOf(int family, int item) const {
    const FamilyState& f = families_[family];
    if (f.targets.empty()) return nullptr;
    return f.targets.size() == 1 ? f.targets[0] : f.targets[static_cast<std::size_t>(item)];
}

// --- touches

bool CleaningLevel::onTouchBegan(Touch& touch) {
    log(" __ %d  __ e = %d", settings::touchState(), promotionLock_);
    if (promotionLock_) return false;
    const Vec2 gl = touch.getLocation();
    const Vec2 point = convertToNodeSpace(gl);
    sparkle_->setPosition(point);
    sparkle_->resetSystem();

    if (!buttonTests(point, gl)) return false;

    sparkle_->setPosition(point);
    sparkle_->resetSystem();
    for (const Thing& t : def_.beganOrder)
        if (beganOn(t, gl)) return true;
    return decorationBegan(gl);
}

// The button column; false when the touch must not be claimed.
bool CleaningLevel::buttonTests(Vec2 point, Vec2 gl) {
    if (game::hits(home_, point)) {
        music_.disableSceneTouch();
        stopAllActions();
        music_.stopAllEffect();
        music_.playEffect(kSelection);
        settings::setHandPointerPosition(1);
        Director::instance().getEventDispatcher().removeAllEventListeners();
        music_.runWithInterScene(GamePlaySceneSelection::createScene());
        // The rest of this touch's tests still run while the scene is being replaced.
    }
    if (def_.hasNext && game::hits(next_, point)) {
        Director::instance().getEventDispatcher().removeAllEventListeners();
        stopAllActions();
        music_.stopAllEffect();
        music_.playEffect(kSelection);
        music_.runScene(nextLevelScene());
        return false;
    }
    if (game::hits(moreGames_, inParentSpace(moreGames_, gl))) {
        promotionLock_ = true;
        music_.stopAllEffect();
        music_.playEffect(kSelection);
        settings::setMoreAppClick(false);
        moreappCheck();
        if (auto layer = GamePlay::scene(1, 2)) addChild(layer, 31);
    }
    if (game::hits(camera_, point)) {
        music_.disableSceneTouch();
        music_.playEffect("sounds/camera.mp3");
        home_->setVisible(false);
        camera_->setVisible(false);
        next_->setVisible(false);
        music_.hideSoundBtn();
        setScale(1.f, 1.f);
        TextureCache::instance().removeAllTextures();
        // The capture reports a frame or more later: the level may be gone by then.
        std::weak_ptr<Node> self = weak_from_this();
        platform().screenCapture->capture("GalleryImageName.png",
                                          [this, self](bool ok, const std::string& path) {
                                              if (self.lock()) onScreenShot(ok, path);
                                          });
    }
    return true;
}

bool CleaningLevel::beganOn(const Thing& thing, Vec2 gl) {
    switch (thing.kind) {
        case Thing::Kind::Family: {
            const FamilySpec& def = def_.families[thing.index];
            FamilyState& f = families_[thing.index];
            for (std::size_t i = 0; i < f.nodes.size(); ++i) {
                Node* item = f.nodes[i];
                if (!f.pickable[i] || !game::hits(item, inParentSpace(item, gl))) continue;
                music_.playEffect(kSelection);
                if (def.showOnPick) item->setVisible(true);
                main_->gotoFrameAndPause(def.heldFrames[i]);
                f.current = static_cast<int>(i);
                f.dragging[i] = true;
                const bool fromTarget = i < def.hintFromTarget.size() && def.hintFromTarget[i];
                Node* target = targetOf(thing.index, static_cast<int>(i));
                if (fromTarget && target) {
                    showHand(target->getPosition() + def.hintOffset);
                } else {
                    showHand(def.hints[std::min(i, def.hints.size() - 1)]);
                }
                return true;
            }
            return false;
        }
        case Thing::Kind::Tool: {
            const ToolSpec& def = def_.tools[thing.index];
            ToolState& t = tools_[thing.index];
            if (!t.pickable || !game::hits(t.pickNode, inParentSpace(t.pickNode, gl))) return false;
            music_.playEffect(kSelection);
            main_->gotoFrameAndPause(def.heldFrame);
            t.held = true;
            if (!def.pickThrough.empty()) {
                if (t.pickNode) t.pickNode->setVisible(false);
                if (t.node) t.node->setVisible(true);
            }
            showHand(def.hint);
            return false;
        }
        case Thing::Kind::Press: {
            const PressSpec& def = def_.presses[thing.index];
            PressState& p = presses_[thing.index];
            const Vec2 local = p.space ? p.space->convertToNodeSpace(gl) : convertToNodeSpace(gl);
            if (!p.armed || !game::hits(p.node, local)) return false;
            music_.playEffect(def_.pressSound);
            p.armed = false;
            hideHand();
            LevelScript s = script();
            if (def.press) def.press(s);
            s.runOn(p.node);
            return false;
        }
    }
    return false;
}

void CleaningLevel::onTouchMoved(Touch& touch) {
    const Vec2 gl = touch.getLocation();
    const Vec2 point = convertToNodeSpace(gl);
    sparkle_->setPosition(point);
    decorationMoved(gl);
    for (const Thing& t : def_.movedOrder) movedOn(t, gl);
}

void CleaningLevel::movedOn(const Thing& thing, Vec2 gl) {
    Node* dragged = nullptr;
    int tool = -1, fam = -1, item = -1;
    if (thing.kind == Thing::Kind::Tool) {
        ToolState& t = tools_[thing.index];
        if (!t.pickable || !t.held || !t.node) return;
        dragged = t.node;
        tool = thing.index;
    } else if (thing.kind == Thing::Kind::Family) {
        FamilyState& f = families_[thing.index];
        const auto i = static_cast<std::size_t>(f.current);
        if (!f.pickable[i] || !f.dragging[i] || !f.nodes[i]) return;
        dragged = f.nodes[i];
        fam = thing.index;
        item = f.current;
    } else {
        return;
    }

    // The guard reads where the node was after the previous move.
    if (dragged->getPositionY() >= kTopBand && topBandGuard_) {
        if (tool >= 0)
            returnTool(tool, true);
        else
            returnItem(fam, item);
    } else {
        dragged->setPosition(inParentSpace(dragged, gl));
    }
    sparkle_->stopSystem();

    if (tool >= 0) {
        if (!overlap(dragged, tools_[tool].target)) return;
        if (def_.tools[tool].kind == ToolKind::Rub)
            rub(tool);
        else
            drop(tool);
    } else if (overlap(dragged, targetOf(fam, item))) {
        familyDrop(fam, item);
    }
}

void CleaningLevel::rub(int index) {
    const ToolSpec& def = def_.tools[index];
    ToolState& t = tools_[index];
    Node* dirt = t.target;
    hideHand();
    if (!rubSoundOn_) {
        rubSoundOn_ = true;
        music_.playEffect(def.rubSound, true);
    }
    if (t.particle && !t.particle->isActive()) t.particle->resetSystem();
    if (!bar1_ || !dirt) return;

    if (bar1_->getScaleX() < 1.0f) {
        const int o = dirt->getOpacity();
        dirt->setOpacity(static_cast<std::uint8_t>(
            def.effect == RubEffect::LowerOpacity ? std::max(0, o - 1) : std::min(255, o + 1)));
        // The sum is taken in double and stored back as the float scale.
        bar1_->setScaleX(static_cast<float>(static_cast<double>(bar1_->getScaleX()) + kRubStep));
        if (bar_) bar_->setVisible(true);
        if (def.hideThreshold >= 0.f && bar1_->getScaleX() > def.hideThreshold)
            dirt->setVisible(false);
        return;
    }
    music_.stopAllEffect();
    bar1_->setScaleX(0.f);
    if (bar_) bar_->setVisible(false);
    rubSoundOn_ = false;
    if (def.hideThreshold >= 0.f) dirt->setVisible(false);
    dirt->setOpacity(def.effect == RubEffect::LowerOpacity ? 0 : 255);
    if (t.particle) t.particle->stopSystem();
    done();
    burst();
    t.pickable = false;
    t.held = false;
    LevelScript s = script();
    if (def.success) def.success(s);
    s.runOn(t.node);
}

void CleaningLevel::drop(int index) {
    const ToolSpec& def = def_.tools[index];
    ToolState& t = tools_[index];
    hideHand();
    if (def.burstOnDrop) burst();
    t.held = false;
    t.pickable = false;
    LevelScript s = script();
    if (def.success) def.success(s);
    s.runOn(t.node);
}

void CleaningLevel::familyDrop(int fam, int item) {
    const FamilySpec& def = def_.families[fam];
    FamilyState& f = families_[fam];
    hideHand();
    f.dragging[item] = false;
    f.pickable[item] = false;
    const int number = item + 1;
    const bool last = item + 1 == static_cast<int>(f.nodes.size());
    LevelScript s = script();
    s.play(def.animPrefix + "Move" + std::to_string(number)).sound(def.dropSound).wait(1.0);
    if (last) {
        if (def.finale) def.finale(s);
    } else {
        s.voice()
            .burst()
            .offerItem(fam, item + 1)
            .loop(def.animPrefix + "Ani" + std::to_string(number + 1));
    }
    s.runOn(this);
}

void CleaningLevel::onTouchEnded(Touch&) {
    sparkle_->stopSystem();
    decorationEnded();
    for (const Thing& t : def_.endedOrder) endedOn(t);
}

void CleaningLevel::endedOn(const Thing& thing) {
    if (thing.kind == Thing::Kind::Tool) {
        if (tools_[thing.index].held) returnTool(thing.index, false);
    } else if (thing.kind == Thing::Kind::Family) {
        FamilyState& f = families_[thing.index];
        if (f.dragging[static_cast<std::size_t>(f.current)]) returnItem(thing.index, f.current);
    }
}

void CleaningLevel::returnTool(int index, bool topBand) {
    const ToolSpec& def = def_.tools[index];
    ToolState& t = tools_[index];
    music_.disableSceneTouch();
    t.held = false;
    music_.stopAllEffect();
    rubSoundOn_ = false;
    hideHand();
    if (t.particle) t.particle->stopSystem();
    if (!t.node) return;
    const bool swapBack = !def.pickThrough.empty();
    t.node->runAction(sequence({
        moveTo(0.2, topBand ? def.guard : def.home),
        delayTime(0.2),
        callFunc([this, index, swapBack] {
            const ToolSpec& s = def_.tools[index];
            main_->play(s.attention, true);
            music_.enableSceneTouch();
            if (swapBack) {
                if (tools_[index].pickNode) tools_[index].pickNode->setVisible(true);
                tools_[index].node->setVisible(false);
            }
        }),
    }));
}

void CleaningLevel::returnItem(int fam, int item) {
    const FamilySpec& def = def_.families[fam];
    FamilyState& f = families_[fam];
    f.dragging[item] = false;
    music_.disableSceneTouch();
    hideHand();
    if (Node* n = f.nodes[item]) n->runAction(moveTo(0.2, f.starts[item]));
    const std::string attention = def.animPrefix + "Ani" + std::to_string(item + 1);
    runAction(sequence({delayTime(0.2), callFunc([this, attention] {
                            main_->play(attention, true);
                            music_.enableSceneTouch();
                        })}));
}

// --- decoration picker

std::string CleaningLevel::gridImage(int category, int item, bool small) const {
    return def_.decoration.itemPrefix + std::to_string(category) + (small ? "/small/" : "/") +
           std::to_string(item + 1) + ".png";
}

void CleaningLevel::gridFun() {
    for (auto& cat : gridItems_)
        for (Sprite* s : cat) s->setVisible(false);
    const DecorationSpec& d = def_.decoration;
    for (int s = 0; s < d.slotsPerPage; ++s)
        gridItems_[gridCategory_][gridPage_ * d.slotsPerPage + s]->setVisible(true);
}

void CleaningLevel::gridFunOut() {
    for (auto& cat : gridItems_)
        for (Sprite* s : cat) s->setVisible(false);
    if (grid_) grid_->setVisible(false);
}

bool CleaningLevel::decorationBegan(Vec2 gl) {
    const DecorationSpec& d = def_.decoration;
    if (decoAllPlaced_ && game::hits(tickBtn_, inParentSpace(tickBtn_, gl))) {
        music_.playEffect(kSelection);
        decoAllPlaced_ = false;
        std::fill(decoTargetOpen_.begin(), decoTargetOpen_.end(), true);
        gridFunOut();
        tickBtn_->stopAllActions();
        tickBtn_->setVisible(false);
        if (grid_) grid_->setScale(0.f);
        LevelScript s = script();
        if (def_.lastStep) def_.lastStep(s);
        s.wait(2.0).then([this] { endOfLevel(); });
        s.runOn(this);
    }
    for (int i = d.firstButton; i < d.firstButton + d.categoryCount; ++i) {
        Node* button = categoryButton(i);
        if (!game::hits(button, inParentSpace(button, gl))) continue;
        music_.playEffect(kSelection);
        gridCategory_ = i - d.firstButton;
        if (grid_) grid_->setVisible(true);
        gridFun();
        return false;
    }
    if (!grid_) return true;
    const Vec2 inPicker = grid_->convertToNodeSpace(gl);
    if (game::hitsIfVisible(up_, inPicker)) {
        gridPage_ = (gridPage_ + 1) % d.pagesPerCategory;
        gridFun();
        return false;
    }
    if (game::hitsIfVisible(down_, inPicker)) {
        gridPage_ = gridPage_ == 0 ? d.pagesPerCategory - 1 : gridPage_ - 1;
        gridFun();
        return false;
    }
    const int k = gridCategory_;
    for (int p = 0; p < d.pagesPerCategory; ++p) {
        for (int s = 0; s < d.slotsPerPage; ++s) {
            const int c = p * d.slotsPerPage + s;
            Sprite* sprite = gridItems_[k][c];
            if (!sprite->isVisible() || !grid_->isVisible() || !game::hits(sprite, inPicker))
                continue;
            decoArmed_ = true;
            if (selecItem_) {
                selecItem_->setTexture(gridImage(k, c, true));
                selecItem_->setPosition(inParentSpace(selecItem_, gl));
                selecItem_->setVisible(true);
            }
            decoChosen_ = c;
            decoTarget_ = k;
            if (decoHints_[k]) decoHints_[k]->setVisible(true);
            if (selecItem_ && game::hits(selecItem_, inParentSpace(selecItem_, gl))) {
                music_.playEffect(kSelection);
                decoDragging_ = true;
            }
            music_.playEffect("sounds/DressUp/speaking/" + std::to_string(1 + std::rand() % 5) +
                              ".mp3");
            gridFunOut();
        }
    }
    return true;
}

void CleaningLevel::parkCarried() {
    music_.disableSceneTouch();
    rubSoundOn_ = false;
    music_.stopAllEffect();
    decoArmed_ = false;
    decoDragging_ = false;
    for (Node* h : decoHints_)
        if (h) h->setVisible(false);
    if (!selecItem_) return;
    selecItem_->runAction(moveTo(0.25, def_.decoration.park));
    runAction(sequence({delayTime(0.25), callFunc([this] {
                            selecItem_->setVisible(false);
                            music_.enableSceneTouch();
                        })}));
}

void CleaningLevel::decorationMoved(Vec2 gl) {
    // Only a carried picture is tested, or one flying to its spot would be placed again.
    if (!decoArmed_ || !decoDragging_ || !selecItem_) return;
    if (selecItem_->getPositionY() >= kTopBand && topBandGuard_) {
        parkCarried();
    } else {
        selecItem_->setPosition(inParentSpace(selecItem_, gl));
    }
    sparkle_->stopSystem();
    if (!decoArmed_ || !overlap(selecItem_, dropTarget(decoTarget_))) return;

    const int k = decoTarget_;
    decoTargetOpen_[k] = false;
    if (std::none_of(decoTargetOpen_.begin(), decoTargetOpen_.end(),
                     [](bool open) { return open; })) {
        decoAllPlaced_ = true;
        if (tickBtn_) {
            tickBtn_->setVisible(true);
            tickBtn_->setScale(1.f);
            music_.scaleUpDown(tickBtn_, 0.3f, 1.1f, 1.0f);
        }
    }
    decoArmed_ = false;
    decoDragging_ = false;
    if (decoHints_[k]) decoHints_[k]->setVisible(false);
    const int chosen = decoChosen_;
    selecItem_->runAction(sequence({
        moveTo(0.4, dropTargetPositions_[k]),
        callFunc([this, k, chosen] {
            music_.playEffect("sounds/tool/apply.mp3");
            if (auto* deco = dynamic_cast<Sprite*>(decorationNodes_[k])) {
                deco->setTexture(gridImage(k, chosen, false));
                deco->setVisible(true);
            } else if (decorationNodes_[k]) {
                decorationNodes_[k]->setVisible(true);
            }
            const DecorationSpec& d = def_.decoration;
            if (k == d.hidesWithCategory)
                if (Node* n = node(d.hiddenByCategory)) n->setVisible(false);
            selecItem_->setVisible(false);
            selecItem_->setPosition(def_.decoration.park);
        }),
        delayTime(0.5),
        callFunc([this] {
            done();
            burst();
            voice();
        }),
    }));
}

void CleaningLevel::decorationEnded() {
    if (decoDragging_) parkCarried();
}

void CleaningLevel::endOfLevel() {
    music_.playEffect("sounds/star-particles-2.mp3");
    auto dialog = LevelUp::createLevelUp(nullptr, this, def_.number);
    if (!dialog) return;
    moreGames_->setVisible(false);
    moreGames_ = dialog->returnAppppromotion();
    if (def_.number == 4) dialog->returncapture();
    addChild(dialog, 31);
    dialog->showLevel();
    next_->setScale(0.f);
    home_->setScale(0.f);
    camera_->setScale(0.f);
    music_.hideSoundBtn();
}

CleaningLevel::Offer CleaningLevel::currentOffer() const {
    Offer o;
    for (std::size_t i = 0; i < tools_.size(); ++i) {
        if (!tools_[i].pickable) continue;
        o.kind = Offer::Kind::Tool;
        o.pick = tools_[i].pickNode;
        o.target = tools_[i].target;
        o.rub = def_.tools[i].kind == ToolKind::Rub;
        o.index = static_cast<int>(i);
        return o;
    }
    for (std::size_t fi = 0; fi < families_.size(); ++fi) {
        const FamilyState& f = families_[fi];
        for (std::size_t i = 0; i < f.nodes.size(); ++i) {
            if (!f.pickable[i]) continue;
            o.kind = Offer::Kind::Item;
            o.pick = f.nodes[i];
            o.target = targetOf(static_cast<int>(fi), static_cast<int>(i));
            o.index = static_cast<int>(fi);
            return o;
        }
    }
    for (std::size_t i = 0; i < presses_.size(); ++i) {
        if (!presses_[i].armed) continue;
        o.kind = Offer::Kind::Press;
        o.pick = presses_[i].node;
        o.index = static_cast<int>(i);
        return o;
    }
    if (decoAllPlaced_ && tickBtn_ && tickBtn_->isVisible()) {
        o.kind = Offer::Kind::Tick;
        o.pick = tickBtn_;
        return o;
    }
    // The picker is on offer once the decoration screen has come in and stopped moving.
    const Rect screen{0.f, 0.f, 960.f, 640.f};
    for (std::size_t k = 0; k < decoTargetOpen_.size(); ++k) {
        Node* button = categoryButtons_[k];
        if (!decoTargetOpen_[k] || !button || main_->isPlaying() ||
            !screen.containsPoint(button->getWorldBoundingBox().center()))
            continue;
        o.kind = Offer::Kind::Decoration;
        o.pick = categoryButtons_[k];
        o.target = dropTargets_[k];
        o.index = static_cast<int>(k);
        return o;
    }
    return o;
}
