// brightkeep_mix_replay: plays the sounds of a recorded run (the music, volume and effect
// events of a `--trace`, at their game times) through the desktop backend's own mixer, with
// its layer gains and limiter, into SDL's disk audio driver as fast as it can mix, then reads
// the output back and prints its levels. A whole-game autoplay of 11 minutes is heard so in a
// few seconds, sample for sample as the window would mix it.
//
//   brightkeep_mix_replay --trace FILE --assets DIR --out RAW [--only music|effects|voices]
//
// Prints one line: "peak P (D dBFS) full_scale N clipped_in_mix C rms R (D dBFS) sounding S s":
// N samples at full scale in the output, C samples the mixer's own sum clipped before the
// limiter, R the RMS of the 50 ms stretches louder than -50 dBFS and S their length. --only
// plays that layer alone.
#include <SDL.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <fstream>
#include <iterator>
#include <memory>
#include <nlohmann/json.hpp>
#include <string>
#include <thread>
#include <vector>

#include "base/Music.h"
#include "engine/assets/FileUtils.h"
#include "engine/desktop/DesktopAudioPlayer.h"
#include "engine/platform/AudioMix.h"

namespace {

struct Event {
    double t = 0.0;
    std::string ev, file;
    bool loop = false;
    double value = 0.0;
};

std::vector<Event> readTrace(const std::string& path, const std::string& only) {
    using engine::mix::Layer;
    std::vector<Event> events;
    std::ifstream in(path);
    std::string line;
    while (std::getline(in, line)) {
        const auto j = nlohmann::json::parse(line, nullptr, false);
        if (j.is_discarded() || !j.contains("ev")) continue;
        Event e;
        e.t = j.value("t", 0.0);
        e.ev = j["ev"].get<std::string>();
        if (e.ev != "music" && e.ev != "volume" && e.ev != "effect" && e.ev != "stop_effects")
            continue;
        e.file = j.value("file", "");
        e.loop = j.value("loop", false);
        e.value = j.value("value", 1.0);
        if (e.ev == "effect" && !only.empty()) {
            const bool voice = engine::mix::layerOfEffect(e.file) == Layer::Voice;
            if ((only == "voices") != voice || only == "music") continue;
        }
        if ((e.ev == "music" || e.ev == "volume") && !only.empty() && only != "music") continue;
        events.push_back(std::move(e));
    }
    return events;
}

int usage() {
    std::fputs(
        "usage: brightkeep_mix_replay --trace FILE --assets DIR --out RAW "
        "[--only music|effects|voices]\n",
        stderr);
    return 2;
}

}  // namespace

int main(int argc, char** argv) {
    std::string trace, assets, out, only;
    for (int i = 1; i + 1 < argc; i += 2) {
        const std::string a = argv[i];
        if (a == "--trace")
            trace = argv[i + 1];
        else if (a == "--assets")
            assets = argv[i + 1];
        else if (a == "--out")
            out = argv[i + 1];
        else if (a == "--only")
            only = argv[i + 1];
        else
            return usage();
    }
    if (trace.empty() || assets.empty() || out.empty() || argc % 2 == 0) return usage();
    if (!only.empty() && only != "music" && only != "effects" && only != "voices") return usage();

    engine::mix::setVoiceFiles({std::begin(kVoiceFiles), std::end(kVoiceFiles)});
    const std::vector<Event> events = readTrace(trace, only);
    if (events.empty()) {
        std::fprintf(stderr, "brightkeep_mix_replay: no sound events in %s\n", trace.c_str());
        return 1;
    }
    auto& files = engine::FileUtils::instance();
    files.setAssetRoot(assets);
    files.addSearchPath("sounds");
    SDL_setenv("SDL_AUDIODRIVER", "disk", 1);
    SDL_setenv("SDL_DISKAUDIOFILE", out.c_str(), 1);
    SDL_setenv("SDL_DISKAUDIODELAY", "0", 1);  // mix as fast as the machine can

    const double end = events.back().t + 8.0;  // the last sound's tail
    std::atomic<bool> go{false}, finished{false};
    std::size_t next = 0;
    std::uint64_t first = 0;
    int rate = 44100;
    auto owned = std::make_unique<engine::desktop::DesktopAudioPlayer>(
        engine::desktop::DesktopAudioPlayer::Opening::InBackground);
    auto& player = *owned;
    // On the audio thread, between blocks: what is due by now starts, as the game would have
    // started it during its frame.
    player.setAfterMix([&](std::uint64_t frames) {
        if (!go || finished) return;
        if (!first) first = frames;
        const double now = static_cast<double>(frames - first) / rate;
        for (; next < events.size() && events[next].t <= now; ++next) {
            const Event& e = events[next];
            if (e.ev == "music")
                player.playBackgroundMusic(e.file, e.loop);
            else if (e.ev == "volume")
                player.setBackgroundMusicVolume(static_cast<float>(e.value));
            else if (e.ev == "effect")
                player.playEffect(e.file, e.loop, 1.f, 0.f, 1.f);
            else
                player.stopAllEffects();
        }
        player.poll();
        if (now >= end) finished = true;
    });
    player.waitUntilReady();
    if (!player.hasDevice()) {
        std::fputs("brightkeep_mix_replay: SDL's disk audio driver did not open\n", stderr);
        return 1;
    }
    Uint16 format = 0;
    int channels = 0;
    Mix_QuerySpec(&rate, &format, &channels);
    go = true;
    while (!finished) std::this_thread::sleep_for(std::chrono::milliseconds(20));
    const std::uint64_t clipped = player.clippedSamples();
    owned.reset();  // the device closes: the file is complete

    // The levels of what was written.
    std::ifstream in(out, std::ios::binary);
    std::vector<std::int16_t> block(static_cast<std::size_t>(rate / 20) * 2);
    int peak = 0;
    long long fullScale = 0;
    double loudSum = 0.0;
    long long loudSamples = 0;
    const double floor = 32768.0 * std::pow(10.0, -50.0 / 20.0);
    while (in.read(reinterpret_cast<char*>(block.data()),
                   static_cast<std::streamsize>(block.size() * sizeof(std::int16_t)))) {
        double sum = 0.0;
        for (std::int16_t s : block) {
            const int a = std::abs(int(s));
            peak = std::max(peak, a);
            if (a >= 32767) ++fullScale;
            sum += double(s) * double(s);
        }
        if (std::sqrt(sum / double(block.size())) > floor) {
            loudSum += sum;
            loudSamples += static_cast<long long>(block.size());
        }
    }
    const double rms = loudSamples ? std::sqrt(loudSum / double(loudSamples)) : 0.0;
    std::printf(
        "peak %d (%.1f dBFS) full_scale %lld clipped_in_mix %llu rms %.0f (%.1f dBFS) sounding "
        "%.1f s\n",
        peak, 20.0 * std::log10(std::max(1, peak) / 32768.0), fullScale,
        static_cast<unsigned long long>(clipped), rms,
        20.0 * std::log10(std::max(1.0, rms) / 32768.0), double(loudSamples) / 2.0 / double(rate));
    return 0;
}
