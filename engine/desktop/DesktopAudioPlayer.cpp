#include "engine/desktop/DesktopAudioPlayer.h"

#include <algorithm>

#include "engine/assets/FileUtils.h"
#include "engine/core/Log.h"

namespace engine::desktop {
namespace {
constexpr int kChannels = 32;

int mixerVolume(float v) {
    return static_cast<int>(std::clamp(v, 0.f, 1.f) * MIX_MAX_VOLUME + 0.5f);
}
}  // namespace

DesktopAudioPlayer::DesktopAudioPlayer(Opening opening) {
    if (opening == Opening::Now) {
        openDevice();
        finished_ = true;
        deviceReady();
        return;
    }
    opening_ = true;
}

void DesktopAudioPlayer::openDevice() {
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
        deviceError_ = SDL_GetError();
        return;
    }
    Mix_Init(MIX_INIT_OGG | MIX_INIT_MP3);
    if (Mix_OpenAudio(44100, MIX_DEFAULT_FORMAT, 2, 1024) != 0) {
        deviceError_ = Mix_GetError();
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
        return;
    }
    Mix_AllocateChannels(kChannels);
    openedOk_ = true;
}

void DesktopAudioPlayer::deviceReady() {
    if (!openedOk_) {
        log("AUDIO: no audio device could be opened (%s); the game runs silent",
            deviceError_.c_str());
        pendingMusic_.reset();
        return;
    }
    open_ = true;
    idOnChannel_.assign(kChannels, 0);
    if (pendingMusic_) {
        const PendingMusic music = *pendingMusic_;
        pendingMusic_.reset();
        startMusic(music.file, music.loop);
    }
}

bool DesktopAudioPlayer::poll() {
    if (!opening_) return true;
    if (!started_) {
        started_ = true;
        opener_ = std::thread([this] {
            openDevice();
            // SDL keeps per-thread error state for threads it did not start; free it here.
            SDL_TLSCleanup();
            finished_.store(true, std::memory_order_release);
        });
        return false;
    }
    if (!finished_.load(std::memory_order_acquire)) return false;
    opener_.join();
    opening_ = false;
    deviceReady();
    return true;
}

void DesktopAudioPlayer::waitUntilReady() {
    if (!opening_) return;
    if (!started_) poll();
    opener_.join();
    opening_ = false;
    deviceReady();
}

DesktopAudioPlayer::~DesktopAudioPlayer() {
    if (opening_) {
        if (opener_.joinable()) opener_.join();
        opening_ = false;
        open_ = openedOk_;
    }
    if (!open_) return;
    Mix_HaltChannel(-1);
    Mix_HaltMusic();
    if (music_) Mix_FreeMusic(music_);
    for (auto& [file, c] : chunks_)
        if (c) Mix_FreeChunk(c);
    Mix_CloseAudio();
    Mix_Quit();
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
}

std::string DesktopAudioPlayer::resolve(const std::string& file) {
    std::string path = FileUtils::instance().fullPath(file);
    if (path.empty() && reported_.insert(file).second)
        log("AUDIO: [%s] not found in the asset folders; it stays silent", file.c_str());
    return path;
}

Mix_Chunk* DesktopAudioPlayer::chunk(const std::string& file) {
    if (auto it = chunks_.find(file); it != chunks_.end()) return it->second;
    Mix_Chunk* c = nullptr;
    const std::string path = resolve(file);
    if (!path.empty()) {
        c = Mix_LoadWAV(path.c_str());
        if (!c && reported_.insert(file).second)
            log("AUDIO: [%s] cannot be played: %s", path.c_str(), Mix_GetError());
    }
    chunks_.emplace(file, c);
    return c;
}

void DesktopAudioPlayer::startMusic(const std::string& file, bool loop) {
    if (opening_) {
        pendingMusic_ = PendingMusic{file, loop};
        return;
    }
    if (!open_) return;
    Mix_HaltMusic();
    if (music_) Mix_FreeMusic(music_);
    music_ = nullptr;
    const std::string path = resolve(file);
    if (path.empty()) return;
    music_ = Mix_LoadMUS(path.c_str());
    if (!music_) {
        if (reported_.insert(file).second)
            log("AUDIO: [%s] cannot be played: %s", path.c_str(), Mix_GetError());
        return;
    }
    Mix_VolumeMusic(mixerVolume(backgroundMusicVolume()));
    Mix_PlayMusic(music_, loop ? -1 : 1);
}

void DesktopAudioPlayer::applyMusicVolume(float volume) {
    if (open_) Mix_VolumeMusic(mixerVolume(volume));
}

bool DesktopAudioPlayer::musicPlaying() const {
    return open_ && music_ && Mix_PlayingMusic();
}

void DesktopAudioPlayer::startEffect(unsigned id, const std::string& file, bool loop, float,
                                     float pan, float gain) {
    // Pitch is not changed: the mixer has no resampling per channel.
    if (opening_) {
        logDebug("AUDIO: the device is not open yet; \"%s\" is not played", file.c_str());
        return;
    }
    if (!open_) return;
    Mix_Chunk* c = chunk(file);
    if (!c) return;
    const int channel = Mix_PlayChannel(-1, c, loop ? -1 : 0);
    if (channel < 0 || channel >= kChannels) return;  // every channel busy: this one is dropped
    Mix_Volume(channel, mixerVolume(gain));
    // pan -1 (left) .. 1 (right); centre leaves both sides at full and removes the effect.
    const float p = std::clamp(pan, -1.f, 1.f);
    const auto left = static_cast<Uint8>(255.f * (p > 0.f ? 1.f - p : 1.f));
    const auto right = static_cast<Uint8>(255.f * (p < 0.f ? 1.f + p : 1.f));
    Mix_SetPanning(channel, left, right);
    if (unsigned old = idOnChannel_[static_cast<std::size_t>(channel)]) channelById_.erase(old);
    idOnChannel_[static_cast<std::size_t>(channel)] = id;
    channelById_[id] = channel;
}

int DesktopAudioPlayer::channelOf(unsigned id) const {
    auto it = channelById_.find(id);
    if (!open_ || it == channelById_.end() || !Mix_Playing(it->second)) return -1;
    return it->second;
}

void DesktopAudioPlayer::stopEffects() {
    if (!open_) return;
    Mix_HaltChannel(-1);
    channelById_.clear();
    std::fill(idOnChannel_.begin(), idOnChannel_.end(), 0u);
}

}  // namespace engine::desktop
