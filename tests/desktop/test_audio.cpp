// Sound over the mixer, on SDL's dummy audio driver: effects on channels until stopped,
// music with its volume, and silence with one log line for a bad file or no device.
#include <SDL_mixer.h>
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

#include "DesktopFixture.h"
#include "engine/core/Log.h"
#include "engine/desktop/DesktopAudioPlayer.h"
#include "engine/platform/AudioMix.h"

using engine::LogCapture;
using engine::desktop::DesktopAudioPlayer;

namespace {

// Half a second of a 440 Hz tone, 16-bit mono PCM.
void writeTone(const std::string& path) {
    // 22050 / 2 gives 11025 samples of two bytes each, so the data takes 22050 bytes and the whole
    // file, with its 44-byte header, 22094.
    const std::uint32_t rate = 22050, samples = rate / 2;
    std::ofstream out(path, std::ios::binary);
    // Both helpers copy an integer's bytes as they lie in memory, which gives the little-endian
    // fields of a WAV file on a little-endian machine.
    auto u32 = [&](std::uint32_t v) { out.write(reinterpret_cast<const char*>(&v), 4); };
    auto u16 = [&](std::uint16_t v) { out.write(reinterpret_cast<const char*>(&v), 2); };
    out << "RIFF";
    // The RIFF size leaves out its own tag and size field (8 bytes): it is the other 36 header
    // bytes plus the samples, 22086 here.
    u32(36 + samples * 2);
    out << "WAVEfmt ";
    u32(16);
    // Format 1 is plain PCM and the next 1 is the channel count. The byte rate (rate * 2) and the
    // 2-byte frame below follow from one 16-bit channel, so they must change together with it.
    u16(1);
    u16(1);
    u32(rate);
    u32(rate * 2);
    u16(2);
    u16(16);
    out << "data";
    u32(samples * 2);
    // Peaks of 8000 fit easily in 16 bits. The value passes through a signed type because
    // converting a negative double straight to an unsigned integer is undefined.
    for (std::uint32_t i = 0; i < samples; ++i)
        u16(static_cast<std::uint16_t>(static_cast<std::int16_t>(8000.0 * std::sin(i * 0.1254))));
}

// Points SDL at its dummy driver before a test makes its player, and puts the old setting back
// afterwards because the environment is shared by the whole process. Each test builds its own
// player, so it can choose how the device is opened and when log capture starts.
class Audio : public test::DesktopTest {
  protected:
    void SetUp() override {
        DesktopTest::SetUp();
        // getenv gives null for an unset variable, and a std::string cannot be made from null.
        const char* driver = std::getenv("SDL_AUDIODRIVER");
        savedDriver_ = driver ? driver : "";
        setenv("SDL_AUDIODRIVER", "dummy", 1);
        writeTone(assetPath("beep.wav"));
        std::ofstream(assetPath("garbage.wav")) << "this is not a sound";
    }
    void TearDown() override {
        if (savedDriver_.empty())
            unsetenv("SDL_AUDIODRIVER");
        else
            setenv("SDL_AUDIODRIVER", savedDriver_.c_str(), 1);
        DesktopTest::TearDown();
    }
    std::string savedDriver_;
};

TEST_F(Audio, LoopingEffectsPlayOnTheirOwnChannelsUntilAllEffectsStop) {
    DesktopAudioPlayer audio;
    ASSERT_TRUE(audio.hasDevice());
    // Both effects loop, so neither can run out and give up its channel before the checks below.
    const unsigned a = audio.playEffect("beep.wav", true, 1.f, -1.f, 1.f);
    const unsigned b = audio.playEffect("beep.wav", true, 1.f, 0.5f, 0.3f);
    EXPECT_NE(a, b);
    ASSERT_GE(audio.channelOf(a), 0);
    ASSERT_GE(audio.channelOf(b), 0);
    EXPECT_NE(audio.channelOf(a), audio.channelOf(b));
    // Gain 0.3 of the effects layer's 0.5, mixed at half level for the limiter's headroom:
    // 0.075 of the mixer's 128.
    EXPECT_EQ(Mix_Volume(audio.channelOf(b), -1), 10);
    audio.stopAllEffects();
    EXPECT_EQ(audio.channelOf(a), -1);
    EXPECT_EQ(audio.channelOf(b), -1);
    // -1 asks about the whole mixer, so this also catches a channel still playing that no id leads
    // to any more.
    EXPECT_EQ(Mix_Playing(-1), 0);
}

// However many effects play, a spoken line finds a channel, and the effects are turned down
// while it speaks and up again once it is over.
TEST_F(Audio, ALineAlwaysFindsAChannelAndTheEffectsMakeRoomForIt) {
    std::filesystem::copy_file(assetPath("beep.wav"), assetPath("line.wav"));
    engine::mix::setVoiceFiles({"line"});
    DesktopAudioPlayer audio;
    ASSERT_TRUE(audio.hasDevice());
    unsigned effect = 0;
    // Looping effects do not end by themselves, so once the channels are used up a new one must
    // take over an earlier one's.
    for (int i = 0; i < 40; ++i) effect = audio.playEffect("beep.wav", true, 1.f, 0.f, 1.f);
    ASSERT_GE(audio.channelOf(effect), 0) << "the newest effect takes the oldest one's channel";
    // 128 × 0.5 × 0.5 is 32. Passing -1 to Mix_Volume reads the level without changing it.
    EXPECT_EQ(Mix_Volume(audio.channelOf(effect), -1), 32) << "effects 0.5, at half level";

    const unsigned line = audio.playEffect("line.wav", true, 1.f, 0.f, 1.f);
    ASSERT_GE(audio.channelOf(line), 0);
    EXPECT_GE(audio.channelOf(effect), 0) << "no effect gave way to it";
    EXPECT_EQ(Mix_Volume(audio.channelOf(line), -1), 64) << "voices 1, at half level";
    EXPECT_EQ(Mix_Volume(audio.channelOf(effect), -1), 16) << "effects halved under a line";

    audio.stopAllEffects();
    // The poll comes before the next effect so that the player can notice the line is over;
    // otherwise the effect could still start at 16.
    audio.poll();  // no line speaks now
    const unsigned after = audio.playEffect("beep.wav", true, 1.f, 0.f, 1.f);
    EXPECT_EQ(Mix_Volume(audio.channelOf(after), -1), 32);
    // The list of voice files is set outside the player, so it would outlive this test if it were
    // not emptied.
    engine::mix::setVoiceFiles({});
}

TEST_F(Audio, MusicLoopsAtTheVolumeAskedFor) {
    DesktopAudioPlayer audio;
    ASSERT_TRUE(audio.hasDevice());
    // Set before any music plays, the volume must hold for music started later: 128 × 0.5 × 0.6 ×
    // 0.5 is 19.2, read back as 19.
    audio.setBackgroundMusicVolume(0.5f);
    audio.playBackgroundMusic("beep.wav", true);
    EXPECT_TRUE(audio.musicPlaying());
    EXPECT_EQ(Mix_VolumeMusic(-1), 19) << "0.5 of the music layer's 0.6, at half level";
    audio.setBackgroundMusicVolume(0.f);
    EXPECT_EQ(Mix_VolumeMusic(-1), 0);
}

TEST_F(Audio, AMissingOrUnreadableSoundIsSilenceAndOneLogLinePerFile) {
    DesktopAudioPlayer audio;
    LogCapture logs;
    // Nine requests for three bad files must give three lines, so a file asked for again after it
    // failed adds nothing to the log.
    for (int i = 0; i < 3; ++i) {
        EXPECT_EQ(audio.channelOf(audio.playEffect("nowhere.wav", false, 1.f, 0.f, 1.f)), -1);
        EXPECT_EQ(audio.channelOf(audio.playEffect("garbage.wav", true, 1.f, 0.f, 1.f)), -1);
        audio.playBackgroundMusic("no-music.ogg", true);
    }
    EXPECT_FALSE(audio.musicPlaying());
    ASSERT_EQ(logs.lines().size(), 3u);
    EXPECT_TRUE(logs.contains("nowhere.wav"));
    EXPECT_TRUE(logs.contains("garbage.wav"));
    EXPECT_TRUE(logs.contains("no-music.ogg"));
    // A good sound still plays afterwards.
    EXPECT_GE(audio.channelOf(audio.playEffect("beep.wav", true, 1.f, 0.f, 1.f)), 0);
}

TEST_F(Audio, WithoutADeviceTheGameRunsSilentAfterOneLogLine) {
    // This must replace the dummy driver before the player is made, since its constructor opens
    // the device. SDL knows no driver of this name, so the opening fails.
    setenv("SDL_AUDIODRIVER", "no-such-driver", 1);
    // Capturing starts before the player exists, because the line expected comes from its
    // constructor.
    LogCapture logs;
    DesktopAudioPlayer audio;
    EXPECT_FALSE(audio.hasDevice());
    ASSERT_EQ(logs.lines().size(), 1u);
    EXPECT_TRUE(logs.contains("no audio device"));
    const unsigned id = audio.playEffect("beep.wav", true, 1.f, 0.f, 1.f);
    audio.playBackgroundMusic("beep.wav", true);
    audio.setBackgroundMusicVolume(0.2f);
    audio.stopAllEffects();
    EXPECT_EQ(audio.channelOf(id), -1);
    EXPECT_EQ(logs.lines().size(), 1u);
}

TEST_F(Audio, OpenedInTheBackgroundMusicAskedForMeanwhileStartsAndEffectsAreDropped) {
    LogCapture logs;
    DesktopAudioPlayer audio(DesktopAudioPlayer::Opening::InBackground);
    EXPECT_FALSE(audio.hasDevice()) << "nothing is opened before the first poll";
    audio.setBackgroundMusicVolume(0.25f);
    audio.playBackgroundMusic("beep.wav", true);
    const unsigned early = audio.playEffect("beep.wav", false, 1.f, 0.f, 1.f);
    EXPECT_EQ(audio.channelOf(early), -1);
    // The line belongs to the dropped effect. The music and its volume are kept for later and log
    // nothing.
    ASSERT_EQ(logs.lines().size(), 1u);
    EXPECT_TRUE(logs.contains("not open yet")) << logs.lines()[0];
    EXPECT_TRUE(logs.contains("beep.wav"));

    audio.poll();  // starts the opening
    audio.waitUntilReady();
    ASSERT_TRUE(audio.hasDevice());
    EXPECT_TRUE(audio.poll());
    EXPECT_TRUE(audio.musicPlaying()) << "the music asked for while opening";
    EXPECT_EQ(Mix_VolumeMusic(-1), 10) << "at the volume asked for meanwhile (0.25 × 0.6 × 0.5)";
    EXPECT_GE(audio.channelOf(audio.playEffect("beep.wav", true, 1.f, 0.f, 1.f)), 0);
}

TEST_F(Audio, ABackgroundOpeningThatFailsIsOneLineAndSilenceAndAPlayerLeftUnpolledClosesCleanly) {
    {
        DesktopAudioPlayer neverPolled(DesktopAudioPlayer::Opening::InBackground);
        neverPolled.playBackgroundMusic("beep.wav", true);
    }
    {
        DesktopAudioPlayer polledOnce(DesktopAudioPlayer::Opening::InBackground);
        polledOnce.poll();  // destroyed while the device may still be opening
    }
    setenv("SDL_AUDIODRIVER", "no-such-driver", 1);
    // Made after the two players above are gone, so the count covers the failed opening alone; the
    // music it leaves unplayed must not add a second line.
    LogCapture logs;
    DesktopAudioPlayer audio(DesktopAudioPlayer::Opening::InBackground);
    audio.playBackgroundMusic("beep.wav", true);
    audio.poll();
    audio.waitUntilReady();
    EXPECT_FALSE(audio.hasDevice());
    EXPECT_FALSE(audio.musicPlaying());
    ASSERT_EQ(logs.lines().size(), 1u);
    EXPECT_TRUE(logs.contains("no audio device"));
}

}  // namespace
