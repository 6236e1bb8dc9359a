// The sound switch and the touch lock it obeys: what a tap on the switch does after the lock
// has been taken and given back in different ways.
#include "base/Music.h"

#include <gtest/gtest.h>

#include <functional>

#include "base/Settings.h"
#include "engine/platform/Platform.h"
#include "support/GameFixture.h"

using namespace engine;

namespace {

struct LockCase {
    const char* name;
    std::function<void(Music&)> before;  // what the screens did to the lock before the tap
    bool switchAnswers;                  // the tap turns the music off
};

void PrintTo(const LockCase& c, std::ostream* os) {
    *os << c.name;
}

class SoundSwitchLock : public test::GameTest, public ::testing::WithParamInterface<LockCase> {};

TEST_P(SoundSwitchLock, TheSwitchAnswersOnlyWhileTouchesAreUnlocked) {
    const Vec2 at{100.f, 100.f};
    Music music;
    music.addSoundButton(at, stage_.get());
    ASSERT_TRUE(music.isSoundOn());
    GetParam().before(music);
    tap(at);
    EXPECT_EQ(settings::touchState(), GetParam().switchAnswers);
    EXPECT_EQ(music.isSoundOn(), !GetParam().switchAnswers);
    EXPECT_EQ(settings::soundState(), !GetParam().switchAnswers);
    EXPECT_EQ(platform().audio->backgroundMusicVolume(), GetParam().switchAnswers ? 0.f : 1.f);
}

INSTANTIATE_TEST_SUITE_P(
    Locks, SoundSwitchLock,
    ::testing::Values(
        LockCase{"never_locked", [](Music&) {}, true},
        LockCase{"locked", [](Music& m) { m.disableSceneTouch(); }, false},
        LockCase{"locked_then_unlocked",
                 [](Music& m) {
                     m.disableSceneTouch();
                     m.enableSceneTouch();
                 },
                 true},
        // Another screen's helper gives the lock back: the key is shared, not the helper.
        LockCase{"unlocked_by_another_helper",
                 [](Music& m) {
                     m.disableSceneTouch();
                     Music other;
                     other.enableSceneTouch();
                 },
                 true}),
    [](const ::testing::TestParamInfo<LockCase>& info) { return std::string(info.param.name); });

}  // namespace
