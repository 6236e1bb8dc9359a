// Effects decoded ahead on the worker play the samples an effect decoded at its first play
// gives, say the same about a file that cannot be played, and a file changed after it was
// decoded ahead is played as it is now.
#include <SDL_mixer.h>
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "DesktopFixture.h"
#include "engine/core/Log.h"
#include "engine/desktop/DesktopAudioPlayer.h"

using engine::LogCapture;
using engine::desktop::DesktopAudioPlayer;
namespace fs = std::filesystem;

namespace {

// `seconds` of a tone of `step` radians a sample, 16-bit mono PCM at 22050 Hz.
void writeTone(const std::string& path, double step, double seconds) {
    // The cast drops any fraction of a sample: 0.5 s gives 11025 samples, hence 22050 bytes of
    // data.
    const std::uint32_t rate = 22050, samples = static_cast<std::uint32_t>(rate * seconds);
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    auto u32 = [&](std::uint32_t v) { out.write(reinterpret_cast<const char*>(&v), 4); };
    auto u16 = [&](std::uint16_t v) { out.write(reinterpret_cast<const char*>(&v), 2); };
    out << "RIFF";
    u32(36 + samples * 2);
    out << "WAVEfmt ";
    u32(16);
    u16(1);
    u16(1);
    u32(rate);
    u32(rate * 2);
    u16(2);
    u16(16);
    out << "data";
    u32(samples * 2);
    for (std::uint32_t i = 0; i < samples; ++i)
        u16(static_cast<std::uint16_t>(static_cast<std::int16_t>(8000.0 * std::sin(i * step))));
}

// What one play on a fresh player gave, copied out so that it can be compared after that player
// and its chunks are gone. A sound that got no channel leaves the samples empty.
struct Heard {
    std::vector<Uint8> samples;  // the chunk the mixer plays, in the device's format
    std::vector<std::string> logged;
    std::size_t ahead = 0, atPlay = 0;
};

// Runs the same file through two fresh players, one that decodes ahead and one that does not, and
// compares what each would be heard playing. The dummy driver is set before either player opens
// its device and the old setting returns in TearDown.
class EffectsAhead : public test::DesktopTest {
  protected:
    void SetUp() override {
        DesktopTest::SetUp();
        const char* driver = std::getenv("SDL_AUDIODRIVER");
        savedDriver_ = driver ? driver : "";
        setenv("SDL_AUDIODRIVER", "dummy", 1);
    }
    void TearDown() override {
        if (savedDriver_.empty())
            unsetenv("SDL_AUDIODRIVER");
        else
            setenv("SDL_AUDIODRIVER", savedDriver_.c_str(), 1);
        DesktopTest::TearDown();
    }

    // Plays `file` once on a player of its own; `beforePlay` runs after the decoding ahead.
    Heard play(const std::string& file, bool prepared, const std::function<void()>& beforePlay) {
        Heard h;
        DesktopAudioPlayer audio;
        // EXPECT and not ASSERT: a fatal assertion returns without a value, which a function
        // returning Heard does not allow.
        EXPECT_TRUE(audio.hasDevice());
        if (prepared) {
            // Waiting here makes sure that a change made by `beforePlay` comes after the decoding
            // and not in the middle of it.
            audio.prepareEffects({file});
            audio.waitForPrepared();
        }
        // Calling an empty std::function throws, and the run without preparation passes one.
        if (beforePlay) beforePlay();
        // Capturing starts after the preparation, so a complaint about a bad file counts only if
        // it is logged at the play, as it is without decoding ahead.
        LogCapture log;
        // The effect loops, so its channel is still playing when the chunk is read below.
        const unsigned id = audio.playEffect(file, true, 1.f, 0.f, 1.f);
        h.logged = log.lines();
        const int channel = audio.channelOf(id);
        if (const Mix_Chunk* chunk = channel >= 0 ? Mix_GetChunk(channel) : nullptr)
            h.samples.assign(chunk->abuf, chunk->abuf + chunk->alen);
        h.ahead = audio.effectsDecodedAhead();
        h.atPlay = audio.effectsDecodedAtPlay();
        return h;
    }

    std::string savedDriver_;
};

TEST_F(EffectsAhead, PlaysWhatADecodeAtTheFirstPlayGives) {
    struct Case {
        const char* name;
        const char* file;
        bool changedAfter;  // rewritten once decoded ahead
        bool audible;
        std::size_t ahead;  // decoded ahead and taken
    };
    const Case cases[] = {
        {"a tone", "tone.wav", false, true, 1},
        {"the pack's mp3", "camera.mp3", false, true, 1},
        {"a file that is no sound", "garbage.wav", false, false, 1},
        {"a tone rewritten since", "tone.wav", true, true, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Writes all three files afresh before each run, because the last run may have left the
        // tone rewritten.
        auto reset = [&] {
            writeTone(assetPath("tone.wav"), 0.1254, 0.5);
            std::ofstream(assetPath("garbage.wav"), std::ios::trunc) << "this is not a sound";
            fs::copy_file(BK_SOURCE_DIR "/assets/sounds/camera.mp3", assetPath("camera.mp3"),
                          fs::copy_options::overwrite_existing);
        };
        // The new tone differs in both pitch and length, so samples kept from the old one cannot
        // pass for it.
        auto change = [&] {
            if (c.changedAfter) writeTone(assetPath(c.file), 0.3, 0.7);
        };
        reset();
        // The change comes after the decoding ahead in this run and before the player exists in
        // the next, so both play the same bytes from disk.
        const Heard ahead = play(c.file, true, change);
        reset();
        change();
        const Heard atPlay = play(c.file, false, {});
        EXPECT_EQ(ahead.ahead, c.ahead);
        // One play takes exactly one decode. For the rewritten tone the early result is not used,
        // so the counts are 0 ahead and 1 at play; for the others they are 1 and 0.
        EXPECT_EQ(ahead.atPlay, 1 - c.ahead);
        EXPECT_EQ(atPlay.ahead, 0u);
        EXPECT_EQ(atPlay.atPlay, 1u);
        EXPECT_EQ(!ahead.samples.empty(), c.audible);
        // Compared inside EXPECT_TRUE so that a failure prints the two sizes and not thousands of
        // samples.
        EXPECT_TRUE(ahead.samples == atPlay.samples)
            << ahead.samples.size() << " bytes against " << atPlay.samples.size();
        EXPECT_EQ(ahead.logged, atPlay.logged);
    }
}

}  // namespace

namespace {

TEST_F(EffectsAhead, PastTheBudgetTheRestAreDecodedAtTheirFirstPlay) {
    writeTone(assetPath("first.wav"), 0.1254, 0.5);
    writeTone(assetPath("second.wav"), 0.3, 0.5);
    DesktopAudioPlayer audio;
    ASSERT_TRUE(audio.hasDevice());
    // The limit does not stop the effect that crosses it: the first is still decoded and kept, and
    // the second is left for its play. The order of the list below therefore decides which one is
    // ahead.
    audio.setAheadBudget(1);  // the first effect decoded goes past it
    audio.prepareEffects({"first.wav", "second.wav"});
    audio.waitForPrepared();
    const unsigned first = audio.playEffect("first.wav", true, 1.f, 0.f, 1.f);
    EXPECT_EQ(audio.effectsDecodedAhead(), 1u);
    EXPECT_EQ(audio.effectsDecodedAtPlay(), 0u);
    const unsigned second = audio.playEffect("second.wav", true, 1.f, 0.f, 1.f);
    EXPECT_EQ(audio.effectsDecodedAhead(), 1u);
    EXPECT_EQ(audio.effectsDecodedAtPlay(), 1u);
    EXPECT_GE(audio.channelOf(first), 0);
    EXPECT_GE(audio.channelOf(second), 0);
}

}  // namespace
