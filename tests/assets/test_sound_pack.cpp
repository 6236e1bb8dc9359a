// The bundled sounds as the desktop backend plays them: every name the code plays is a file
// that SDL_mixer decodes, that is not silence, and that is short (effects and lines under
// 30 s, the background loop under a minute).
#include <SDL.h>
#include <SDL_mixer.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <set>
#include <string>

namespace fs = std::filesystem;

namespace {

// The path is built by joining adjacent string literals, so BK_SOURCE_DIR must be a quoted
// literal.
const fs::path kAssets = BK_SOURCE_DIR "/assets";

// Bare names are found in the "sounds" search folder, as the game finds them.
fs::path fileOf(const std::string& name) {
    // A name with a slash counts from the assets folder instead: "bg.mp3" becomes
    // assets/sounds/bg.mp3, while "sounds/a.mp3" becomes assets/sounds/a.mp3.
    return name.find('/') == std::string::npos ? kAssets / "sounds" / name : kAssets / name;
}

class SoundPack : public ::testing::Test {
  protected:
    static void SetUpTestSuite() {
        // Set before SDL_Init, which picks the audio driver, so the suite runs on a machine with
        // no sound card.
        setenv("SDL_AUDIODRIVER", "dummy", 1);
        ASSERT_EQ(SDL_Init(SDL_INIT_AUDIO), 0) << SDL_GetError();
        Mix_Init(MIX_INIT_MP3);
        ASSERT_EQ(Mix_OpenAudio(22050, AUDIO_S16SYS, 1, 1024), 0) << Mix_GetError();
        // The opened device may differ from the one asked for, so the real rate, format and
        // channel count are kept for seconds().
        ASSERT_TRUE(Mix_QuerySpec(&rate_, &format_, &channels_));
    }
    static void TearDownTestSuite() {
        Mix_CloseAudio();
        Mix_Quit();
        SDL_Quit();
    }

    static double seconds(const Mix_Chunk& c) {
        // Bytes divided by bytes per second: at 22050 Hz, mono, 16 bits, a chunk of 88200 bytes
        // lasts 2 seconds.
        return double(c.alen) / (double(rate_) * channels_ * (SDL_AUDIO_BITSIZE(format_) / 8));
    }
    static int loudest(const Mix_Chunk& c) {
        // The cast holds only for signed 16-bit samples, so a test must check format_ before
        // calling this. alen counts bytes, hence the halving below.
        const auto* s = reinterpret_cast<const int16_t*>(c.abuf);
        int peak = 0;
        for (Uint32 i = 0; i < c.alen / 2; ++i) peak = std::max(peak, std::abs(int(s[i])));
        return peak;
    }

    static inline int rate_ = 0;
    static inline Uint16 format_ = 0;
    static inline int channels_ = 0;
};

TEST_F(SoundPack, EverySoundTheCodePlaysDecodesIsAudibleAndIsShort) {
    const auto contract =
        nlohmann::json::parse(std::ifstream(BK_SOURCE_DIR "/tools/assets/contract.json"));
    ASSERT_EQ(format_, AUDIO_S16SYS);
    for (const auto& entry : contract["sounds"]) {
        const std::string name = entry.get<std::string>();
        SCOPED_TRACE(name);
        const fs::path file = fileOf(name);
        ASSERT_TRUE(fs::is_regular_file(file)) << file << " is missing";
        Mix_Chunk* chunk = Mix_LoadWAV(file.c_str());
        ASSERT_NE(chunk, nullptr) << Mix_GetError();
        const double limit = name == "bg.mp3" ? 60.0 : 30.0;
        EXPECT_GT(seconds(*chunk), 0.05);
        EXPECT_LT(seconds(*chunk), limit);
        EXPECT_GT(loudest(*chunk), 3000) << "nearly silent";
        Mix_FreeChunk(chunk);
    }
}

TEST_F(SoundPack, TheBackgroundLoopOpensAsMusic) {
    Mix_Music* music = Mix_LoadMUS(fileOf("bg.mp3").c_str());
    ASSERT_NE(music, nullptr) << Mix_GetError();
    EXPECT_EQ(Mix_GetMusicType(music), MUS_MP3);
    // SDL_mixer reports a length it cannot tell as a negative number, which the lower bound also
    // rejects.
    const double length = Mix_MusicDuration(music);
    EXPECT_GT(length, 5.0);
    EXPECT_LT(length, 60.0);
    Mix_FreeMusic(music);
}

TEST_F(SoundPack, TheSoundFolderHoldsOnlyWhatIsPlayedAndStaysSmall) {
    const auto contract =
        nlohmann::json::parse(std::ifstream(BK_SOURCE_DIR "/tools/assets/contract.json"));
    // Paths are compared as spelled, not resolved on disk. Both sides start from kAssets /
    // "sounds", which is what makes them match.
    std::set<fs::path> played;
    for (const auto& entry : contract["sounds"]) played.insert(fileOf(entry.get<std::string>()));
    std::uintmax_t total = 0;
    for (const auto& f : fs::recursive_directory_iterator(kAssets / "sounds")) {
        if (!f.is_regular_file()) continue;
        EXPECT_TRUE(played.count(f.path())) << f.path() << " is not played by the code";
        total += f.file_size();
    }
    // 4u << 20 is 4194304 bytes, and the total must stay below it.
    EXPECT_LT(total, 4u << 20) << "the sound folder is " << total << " bytes";
}

}  // namespace
