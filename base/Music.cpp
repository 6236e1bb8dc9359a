/*
 * Passes sound calls to the platform's audio and keeps the music switch in step with the stored
 * settings. Each object reads the sound state once, when it is built, and later changes its own
 * copy only in toggleSound, so another Music alive at that moment keeps its old value. The button
 * pointers stay null until addSoundButton runs, and the methods that use them allow for that. The
 * animations are endless actions on the node they are given.
 */
#include "base/Music.h"

#include "base/Settings.h"
#include "engine/actions/Action.h"
#include "engine/core/Log.h"
#include "engine/director/Director.h"
#include "engine/platform/Platform.h"
#include "engine/scene/Scene.h"
#include "engine/widgets/Menu.h"

using namespace engine;

namespace {
constexpr const char* kSoundOn = "soundOn.png";
constexpr const char* kSoundOff = "soundOff.png";
constexpr const char* kMusic = "bg.mp3";
constexpr double kSceneFade = 0.5;
}  // namespace

// The volume belongs to the platform's one audio object, so building any Music sets it again from
// the stored switch.
Music::Music() : soundOn_(settings::soundState()) {
    platform().audio->setBackgroundMusicVolume(soundOn_ ? 1.f : 0.f);
}

void Music::playbackGroundMusic(const std::string& file) {
    logDebug("sound is on?? %d", soundOn_);
    // With the switch off nothing starts and the file is not remembered: toggleSound later starts
    // kMusic instead.
    if (soundOn_) platform().audio->playBackgroundMusic(file, true);
}

unsigned Music::playEffect(const std::string& file, bool loop) {
    // Effects sound whatever the switch says: it governs the music only.
    return platform().audio->playEffect(file, loop, 1.f, 0.f, 1.f);
}

void Music::stopAllEffect() {
    platform().audio->stopAllEffects();
}

void Music::addSoundButton(float x, float y, Node* layer) {
    const char* image = soundOn_ ? kSoundOn : kSoundOff;
    // The callback holds this, so the Music must outlive the button. After a second call the
    // pointers mean the new button, and menuSoundCallback ignores taps on the old one.
    auto item = MenuItemSprite::createWithImages(
        image, image, [this](MenuItemSprite* i) { menuSoundCallback(i); });
    item->setPosition(x, y);
    item->setName("soundSwitch");  // so a script or a test can find it
    auto menu = Menu::create({item});
    menu->setPosition(0.f, 0.f);
    soundItem_ = item.get();
    soundMenu_ = menu.get();
    layer->addChild(menu, 1);
}

void Music::menuSoundCallback(MenuItemSprite* item) {
    if (item == soundItem_) toggleSound();
}

void Music::toggleSound() {
    const bool touch = settings::touchState();
    if (soundItem_) {
        soundItem_->runAction(
            sequence({easeCubicInOut(scaleTo(0.2, 0.8f)), easeCubicInOut(scaleTo(0.2, 1.0f))}));
    }
    logDebug("is touch :: %d", touch);
    if (!touch) return;  // locked: the switch only bounces

    const char* image;
    if (soundOn_) {
        // The stored state and this object's copy change together; a Music built later reads the
        // stored one.
        settings::setSoundState(false);
        soundOn_ = false;
        // Switching off silences the music without stopping it, while switching on also asks for
        // kMusic to be played.
        platform().audio->setBackgroundMusicVolume(0.f);
        logDebug("sound off call");
        image = kSoundOff;
    } else {
        settings::setSoundState(true);
        soundOn_ = true;
        platform().audio->setBackgroundMusicVolume(1.f);
        logDebug("sound on call");
        logDebug("sound is on?? %d", soundOn_);
        platform().audio->playBackgroundMusic(kMusic, true);
        image = kSoundOn;
    }
    if (soundItem_) {
        soundItem_->setNormalImage(Sprite::create(image));
        soundItem_->setSelectedImage(Sprite::create(image));
    }
}

void Music::showSoundBtn() {
    if (!soundMenu_) return;
    soundMenu_->setVisible(true);
    soundMenu_->setEnabled(true);
}

void Music::hideSoundBtn() {
    if (!soundMenu_) return;
    soundMenu_->setVisible(false);
    soundMenu_->setEnabled(false);
}

void Music::enableSceneTouch() {
    settings::setTouchState(true);
}
void Music::disableSceneTouch() {
    settings::setTouchState(false);
}

void Music::runScene(std::shared_ptr<Scene> scene) {
    Director::instance().replaceScene(std::move(scene), kSceneFade);
}

void Music::runWithInterScene(std::shared_ptr<Scene> scene) {
    runScene(std::move(scene));
}

// One cycle lasts 2t and ends where it began: with dx 10 and t 0.5 the node goes 10 to the right
// and back in one second. The easing spans the whole pair, so the node moves fastest around the
// turn.
void Music::shakeNodeEase(Node* node, float dx, float dy, float t) {
    if (!node) return;
    node->runAction(repeatForever(
        easeExponentialInOut(sequence({moveBy(t, {dx, dy}), moveBy(t, {-dx, -dy})}))));
}

void Music::shakeNode(Node* node, float dx, float dy, float t) {
    if (!node) return;
    node->runAction(repeatForever(sequence({moveBy(t, {dx, dy}), moveBy(t, {-dx, -dy})})));
}

// One cycle lasts 4t, so a t of 0.5 gives 2 seconds. The scales are absolute: each cycle ends at
// s2, whatever scale the node had before.
void Music::scaleUpDown(Node* node, float t, float s1, float s2) {
    if (!node) return;
    node->runAction(repeatForever(
        easeBounceInOut(sequence({delayTime(t), scaleTo(t, s1), delayTime(t), scaleTo(t, s2)}))));
}
