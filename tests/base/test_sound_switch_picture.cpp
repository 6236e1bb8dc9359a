// The sound switch's picture tells the child whether the music plays: after each tap, and
// when a screen opens with the choice stored by an earlier one.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "base/Music.h"
#include "base/Settings.h"
#include "engine/scene/Sprite.h"
#include "engine/widgets/Menu.h"
#include "support/GameFixture.h"

using namespace engine;

namespace {

struct SwitchCase {
    const char* name;
    bool storedOn;      // the choice kept from before the screen opened
    int taps;           // taps on the switch, touches unlocked
    bool locked;        // the touch lock is taken before the taps
    const char* wears;  // the picture the switch shows afterwards, pressed or not
    bool musicAudible;  // the music's volume is up
};

void PrintTo(const SwitchCase& c, std::ostream* os) {
    *os << c.name;
}

// Every picture the switch can show: its normal and its pressed one.
std::vector<std::string> picturesOf(const Menu& menu) {
    std::vector<std::string> out;
    for (const auto& item : menu.getChildren())
        for (const auto& child : item->getChildren())
            if (auto* s = dynamic_cast<const Sprite*>(child.get()))
                out.push_back(s->getImageName());
    return out;
}

class SoundSwitchPicture : public test::GameTest,
                           public ::testing::WithParamInterface<SwitchCase> {};

TEST_P(SoundSwitchPicture, ShowsWhatTheMusicDoes) {
    const SwitchCase& c = GetParam();
    settings::setSoundState(c.storedOn);
    const Vec2 at{100.f, 100.f};
    Music music;
    music.addSoundButton(at, stage_.get());
    ASSERT_NE(music.soundMenu(), nullptr);
    if (c.locked) music.disableSceneTouch();
    for (int i = 0; i < c.taps; ++i) {
        tap(at);
        wait(0.5);
    }
    const auto pictures = picturesOf(*music.soundMenu());
    ASSERT_EQ(pictures.size(), 2u) << "a normal and a pressed picture";
    for (const auto& p : pictures) EXPECT_EQ(p, c.wears);
    EXPECT_EQ(music.isSoundOn(), c.musicAudible);
    EXPECT_EQ(platform().audio->backgroundMusicVolume(), c.musicAudible ? 1.f : 0.f);
}

INSTANTIATE_TEST_SUITE_P(
    Taps, SoundSwitchPicture,
    ::testing::Values(SwitchCase{"on_untouched", true, 0, false, "soundOn.png", true},
                      SwitchCase{"on_tapped_once", true, 1, false, "soundOff.png", false},
                      SwitchCase{"on_tapped_twice", true, 2, false, "soundOn.png", true},
                      SwitchCase{"on_tapped_three_times", true, 3, false, "soundOff.png", false},
                      SwitchCase{"off_untouched", false, 0, false, "soundOff.png", false},
                      SwitchCase{"off_tapped_once", false, 1, false, "soundOn.png", true},
                      SwitchCase{"off_tapped_twice", false, 2, false, "soundOff.png", false},
                      SwitchCase{"on_tapped_while_locked", true, 1, true, "soundOn.png", true},
                      SwitchCase{"off_tapped_while_locked", false, 1, true, "soundOff.png", false}),
    [](const ::testing::TestParamInfo<SwitchCase>& info) { return std::string(info.param.name); });

}  // namespace
