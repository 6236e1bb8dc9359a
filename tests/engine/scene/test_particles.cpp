// Particle files: numbers the emitter cannot use make the file's error (a plain emitter and one
// line naming the file and the value); counts and per-update emission stay bounded.
#include <gtest/gtest.h>

#include <fstream>
#include <string>

#include "engine/core/Log.h"
#include "engine/scene/ParticleSystem.h"
#include "support/EngineFixture.h"
#include "support/TempFolder.h"

using engine::ParticleSettings;
using engine::ParticleSystem;

namespace {

// Neither this nor entry() escapes anything, so keys and values must not hold characters that mean
// something in XML.
std::string plist(const std::string& entries) {
    return "<?xml version=\"1.0\"?>\n<plist version=\"1.0\">\n<dict>\n" + entries +
           "</dict>\n</plist>\n";
}
std::string entry(const std::string& key, const std::string& type, const std::string& value) {
    return "  <key>" + key + "</key>\n  <" + type + ">" + value + "</" + type + ">\n";
}

class ParticleFileTest : public test::EngineTest {
  protected:
    // Each call gets a file of its own, p0.plist, p1.plist and so on, so the cases of a loop never
    // share a path. The stream is a temporary that closes at the end of its statement, so the text
    // is written out before the path is returned.
    std::string write(const std::string& text) {
        const std::string p = dir_.file("p" + std::to_string(n_++) + ".plist");
        std::ofstream(p) << text;
        return p;
    }

  private:
    int n_ = 0;
    test::TempFolder dir_{"bk-particles"};
};

struct BadNumber {
    const char* key;
    const char* value;
};

// The values fail in different ways: words, numbers that are not finite, 1e400 past the range of a
// double, 1e300 past that of a float, digits with text after them, nothing at all, and a prefix
// with no digits.
TEST_F(ParticleFileTest, ValuesThatAreNoUsableNumberGiveAPlainEmitterAndOneLine) {
    const BadNumber cases[] = {
        {"maxParticles", "lots"},  {"maxParticles", "nan"},
        {"duration", "inf"},       {"particleLifespan", "1e400"},
        {"speed", "1e300"},        {"angle", "12abc"},
        {"startParticleSize", ""}, {"startColorRed", "-infinity"},
        {"angleVariance", "0x"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.key) + " = " + c.value);
        // Sound values go in first and the bad one last. For maxParticles and speed this puts the
        // key in twice, and the second entry must still be noticed.
        const std::string path =
            write(plist(entry("maxParticles", "integer", "7") + entry("speed", "real", "10") +
                        entry(c.key, "real", c.value)));
        engine::LogCapture log;
        auto p = ParticleSystem::create(path);
        // One bad value drops the whole file: the 7 and the 10 beside it must give way to the
        // defaults as well.
        const ParticleSettings plain;
        EXPECT_EQ(p->settings().maxParticles, plain.maxParticles);
        EXPECT_EQ(p->settings().speed, plain.speed);
        ASSERT_EQ(log.lines().size(), 1u);
        EXPECT_EQ(log.lines()[0], "PARTICLES: [" + path + "] \"" + c.key + "\" is \"" + c.value +
                                      "\", not a number this program can use; using a plain "
                                      "emitter");
    }
}

// Spaces around a number are allowed, and so is a negative speed. A colour is cut to the range 0
// to 1 and then scaled without rounding up: 0.5 x 255 = 127.5 gives 127, while 7 becomes 1 and so
// 255.
TEST_F(ParticleFileTest, GoodFileIsReadWithoutALogLine) {
    const std::string path = write(
        plist(entry("maxParticles", "integer", " 120 ") + entry("duration", "real", "0.3") +
              entry("particleLifespan", "real", "0.9") + entry("speed", "real", "-260.5") +
              entry("startColorRed", "real", "1") + entry("startColorGreen", "real", "0.5") +
              entry("startColorBlue", "real", "7") + entry("textureFileName", "string", "s.png")));
    engine::LogCapture log;
    const auto system = ParticleSystem::create(path);
    const auto& s = system->settings();
    EXPECT_EQ(s.maxParticles, 120);
    EXPECT_DOUBLE_EQ(s.duration, 0.3);
    EXPECT_DOUBLE_EQ(s.lifespan, 0.9);
    EXPECT_FLOAT_EQ(s.speed, -260.5f);
    EXPECT_EQ(s.color.r, 255);
    EXPECT_EQ(s.color.g, 127);
    EXPECT_EQ(s.color.b, 255) << "colours are clamped to 0..1";
    EXPECT_EQ(s.texture, "s.png");
    // s.png does not exist: that is the image's line, not the particle file's.
    for (const auto& line : log.lines()) EXPECT_EQ(line.find("PARTICLES:"), std::string::npos);
}

struct CountCase {
    const char* value;
    int kept;
    bool logged;
};

TEST_F(ParticleFileTest, CountsAreCappedAndEmissionPerUpdateBounded) {
    // Too large a count is cut and logged rather than refused, even 1e300, which is an error for
    // speed. 2000 is the limit itself and passes without a line. 0 and -5 are raised to 1, also
    // without a line.
    const CountCase cases[] = {
        {"2000000000", ParticleSettings::kMaxParticles, true},
        {"5000000", ParticleSettings::kMaxParticles, true},
        {"1e300", ParticleSettings::kMaxParticles, true},
        {"2000", 2000, false},
        {"0", 1, false},
        {"-5", 1, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.value);
        // A tiny lifespan asks for the whole count many times a second.
        const std::string path = write(plist(entry("maxParticles", "integer", c.value) +
                                             entry("particleLifespan", "real", "0.05")));
        engine::LogCapture log;
        auto p = ParticleSystem::create(path);
        EXPECT_EQ(p->settings().maxParticles, c.kept);
        EXPECT_EQ(log.lines().size(), c.logged ? 1u : 0u);
        if (c.logged) {
            EXPECT_NE(log.lines()[0].find("over the limit of 2000; using 2000"), std::string::npos)
                << log.lines()[0];
        }
        auto s = stage();
        s->addChild(p);
        std::size_t most = 0;
        for (int f = 0; f < 10; ++f) {
            // 2000 particles that live 0.05 seconds need 40000 births a second to stay at full
            // count, so the limit per update is put under strain. Growth is measured frame by
            // frame, as the peak alone would not show how much one update added.
            const std::size_t before = p->particleCount();
            frames(1);
            EXPECT_LE(p->particleCount(),
                      before + static_cast<std::size_t>(ParticleSettings::kMaxEmittedPerUpdate));
            most = std::max(most, p->particleCount());
        }
        EXPECT_LE(most, static_cast<std::size_t>(c.kept));
        // Keeps the upper bounds from passing on an emitter that never emits, and shows that even
        // a count raised to 1 gives a particle.
        EXPECT_GT(most, 0u);
    }
}

}  // namespace
