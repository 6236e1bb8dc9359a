/*
 * Sorts sounds into layers with fixed gains and limits the mixed samples. An effect counts as a
 * voice when its path contains one of the parts stored in context(). The limiter carries its gain
 * from one process call to the next, so a stream should stay with one instance.
 */
#include "engine/platform/AudioMix.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>

#include "engine/core/Context.h"

namespace engine::mix {
namespace {
std::vector<std::string>& voiceParts() {
    return context().voiceFiles;
}
}  // namespace

float gainOf(Layer layer) {
    switch (layer) {
        case Layer::Music:
            return kGains.music;
        case Layer::Effect:
            return kGains.effects;
        case Layer::Voice:
            return kGains.voices;
    }
    return 1.f;
}

void setVoiceFiles(std::vector<std::string> parts) {
    voiceParts() = std::move(parts);
}

Layer layerOfEffect(std::string_view file) {
    for (const std::string& part : voiceParts())
        if (file.find(part) != std::string_view::npos) return Layer::Voice;
    return Layer::Effect;
}

Limiter::Limiter(int rate, int channels, float makeUp)
    : channels_(std::max(1, channels)),
      makeUp_(makeUp),
      release_(static_cast<float>(1.0 - std::exp(-1.0 / (kReleaseSeconds * std::max(1, rate))))) {}

void Limiter::process(std::int16_t* samples, std::size_t frames) {
    constexpr float kFull = 32767.f;
    for (std::size_t f = 0; f < frames; ++f) {
        std::int16_t* frame = samples + f * static_cast<std::size_t>(channels_);
        int peak = 0;
        for (int c = 0; c < channels_; ++c) peak = std::max(peak, std::abs(int(frame[c])));
        // Recovery comes before the ceiling check, so the gain regained here is already covered by
        // it.
        gain_ += (1.f - gain_) * release_;
        const float wanted = static_cast<float>(peak) * makeUp_ * gain_ / kFull;
        if (wanted > kCeiling) gain_ *= kCeiling / wanted;
        const float k = makeUp_ * gain_;
        for (int c = 0; c < channels_; ++c)
            frame[c] = static_cast<std::int16_t>(std::lround(static_cast<float>(frame[c]) * k));
    }
}

}  // namespace engine::mix
