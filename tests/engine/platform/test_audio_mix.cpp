// The mix every backend shares: which files are spoken lines, and the limiter after the mix,
// which gives back the headroom the layers were mixed with and never lets a sum clip.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <vector>

#include "engine/platform/AudioMix.h"

namespace {

using engine::mix::Layer;
using engine::mix::Limiter;

constexpr int kRate = 44100;
constexpr float kFull = 32767.f;

struct FileCase {
    const char* file;
    Layer layer;
};

TEST(AudioMix, SpokenLinesAreTheVoiceLayerAndTheRestAreEffects) {
    engine::mix::setVoiceFiles({"/speaking/", "welcome.mp3"});
    for (const FileCase& c :
         {FileCase{"sounds/level2/speaking/fridge.mp3", Layer::Voice},
          FileCase{"welcome.mp3", Layer::Voice}, FileCase{"sounds/welcome.mp3", Layer::Voice},
          FileCase{"sounds/level1/tab.mp3", Layer::Effect},
          FileCase{"sounds/tool/mix.mp3", Layer::Effect}})
        EXPECT_EQ(engine::mix::layerOfEffect(c.file), c.layer) << c.file;
    engine::mix::setVoiceFiles({});
    EXPECT_EQ(engine::mix::layerOfEffect("sounds/level2/speaking/fridge.mp3"), Layer::Effect);
}

// Stereo sine blocks of the given amplitude (fraction of full scale, as mixed with headroom).
std::vector<std::int16_t> sine(float amplitude, double seconds, double hz = 440.0) {
    const auto frames = static_cast<std::size_t>(seconds * kRate);
    std::vector<std::int16_t> out(frames * 2);
    for (std::size_t f = 0; f < frames; ++f) {
        const auto v = static_cast<std::int16_t>(
            std::lround(amplitude * kFull * std::sin(2.0 * M_PI * hz * double(f) / kRate)));
        out[2 * f] = out[2 * f + 1] = v;
    }
    return out;
}

float peakOf(const std::vector<std::int16_t>& s, std::size_t from = 0) {
    int peak = 0;
    for (std::size_t i = from; i < s.size(); ++i) peak = std::max(peak, std::abs(int(s[i])));
    return float(peak) / kFull;
}

struct LevelCase {
    const char* what;
    float mixed;     // the sum as mixed, with headroom
    float expected;  // the output's peak
};

class LimiterLevels : public ::testing::TestWithParam<LevelCase> {};

// Quiet sums come out made up exactly; loud ones are held at the ceiling, never above it.
TEST_P(LimiterLevels, MakesUpTheHeadroomAndHoldsPeaksUnderTheCeiling) {
    const LevelCase& c = GetParam();
    Limiter limiter(kRate, 2);
    auto s = sine(c.mixed, 1.0);
    for (std::size_t at = 0; at < s.size(); at += 2048)  // in blocks, as the mixer hands them
        limiter.process(s.data() + at, std::min<std::size_t>(1024, (s.size() - at) / 2));
    EXPECT_LE(peakOf(s), engine::mix::kCeiling + 1.f / kFull);
    EXPECT_NEAR(peakOf(s, s.size() / 2), c.expected, 0.01f) << c.what;
}

INSTANTIATE_TEST_SUITE_P(
    Cases, LimiterLevels,
    ::testing::Values(LevelCase{"a line alone", 0.3f, 0.6f},
                      LevelCase{"just under the ceiling", 0.44f, 0.88f},
                      LevelCase{"a line over the rinse", 0.7f, engine::mix::kCeiling},
                      LevelCase{"the mixer's sum at full scale", 1.f, engine::mix::kCeiling}),
    [](const auto& info) { return "Case" + std::to_string(info.index); });

TEST(AudioMix, AfterALoudBurstTheGainComesBackWithinTheRelease) {
    Limiter limiter(kRate, 2);
    auto loud = sine(1.f, 0.2);
    limiter.process(loud.data(), loud.size() / 2);
    EXPECT_LT(limiter.gain(), 0.5f);
    auto quiet = sine(0.2f, 4 * engine::mix::kReleaseSeconds);
    limiter.process(quiet.data(), quiet.size() / 2);
    EXPECT_GT(limiter.gain(), 0.97f);
    EXPECT_NEAR(peakOf(quiet, quiet.size() * 3 / 4), 0.4f, 0.015f);
}

}  // namespace
