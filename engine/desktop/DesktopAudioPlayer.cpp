/*
 * Runs SDL2_mixer playback across up to four threads: the main thread, one that opens the device,
 * a worker that decodes effects ahead, and SDL's audio thread. Until the device is taken into use,
 * calls are held back or dropped; deviceReady then builds the worker and the per-channel tables
 * and replays what waited. An effect goes from its name through the chunk cache to a channel of
 * its group, while poll keeps effects lowered under speech. The audio thread enters only through
 * postMix, which limits each mixed block.
 */
#include "engine/desktop/DesktopAudioPlayer.h"

#include <algorithm>

#include "engine/assets/FileUtils.h"
#include "engine/core/Log.h"

namespace engine::desktop {
namespace {
// Channels 0 to 5 form the voice group and 6 to 31 the effect group; the per-channel vectors are
// indexed by the same numbers.
constexpr int kChannels = 32;
// Spoken lines play on channels of their own, so a burst of effects never takes their place.
constexpr int kVoiceChannels = 6;
constexpr int kVoiceGroup = 1;
constexpr int kEffectGroup = 2;

// Every volume goes through the headroom: the limiter after the mix makes it up.
int mixerVolume(float v) {
    // Adding 0.5 before the cast rounds to the nearest mixer step instead of down; the clamp keeps
    // the result within 0 and the headroom's share of MIX_MAX_VOLUME.
    return static_cast<int>(std::clamp(v, 0.f, 1.f) * mix::kHeadroom * MIX_MAX_VOLUME + 0.5f);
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

// Leaves either a fully set up device with openedOk_ true, or the reason in deviceError_ for
// deviceReady to log on the main thread.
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
    Mix_GroupChannels(0, kVoiceChannels - 1, kVoiceGroup);
    Mix_GroupChannels(kVoiceChannels, kChannels - 1, kEffectGroup);
    int rate = 44100, channels = 2;
    Uint16 format = 0;
    Mix_QuerySpec(&rate, &format, &channels);
    // The limiter works on native signed 16-bit samples only. With another format limiter_ stays
    // null and postMix silences the output.
    if (format == AUDIO_S16SYS) {
        outChannels_ = channels;
        limiter_ = std::make_unique<mix::Limiter>(rate, channels);
    }
    // Hooked in after the limiter and channel count are set, because the audio thread may call
    // postMix from here on.
    Mix_SetPostMix(&DesktopAudioPlayer::postMix, this);
    openedOk_ = true;
}

// Main thread, once the opening has ended and opening_ is false; otherwise the startMusic call
// below would only store the request again.
void DesktopAudioPlayer::deviceReady() {
    if (!openedOk_) {
        log("AUDIO: no audio device could be opened (%s); the game runs silent",
            deviceError_.c_str());
        pendingMusic_.reset();
        return;
    }
    open_ = true;
    ahead_ = std::make_unique<WorkAhead<DecodedEffect>>(
        [this](const std::string& path) {
            DecodedEffect e;
            if (aheadBytes_ >= aheadBudget_) {
                e.skipped = true;
                return e;
            }
            // The stamp is taken before the file is read, so a file that changes during decoding
            // no longer matches in chunk() and is decoded again.
            e.stamp = stampOf(path);
            e.chunk = Mix_LoadWAV(path.c_str());
            if (e.chunk)
                aheadBytes_ += e.chunk->alen;
            else
                e.error = Mix_GetError();
            // SDL keeps per-thread error state for threads it did not start; free it here.
            SDL_TLSCleanup();
            return e;
        },
        [](DecodedEffect& e) {
            if (e.chunk) Mix_FreeChunk(e.chunk);
        });
    // Id 0 marks a channel that has no effect registered.
    idOnChannel_.assign(kChannels, 0);
    channelVolume_.assign(kChannels, 0.f);
    speaks_.assign(kChannels, false);
    if (pendingMusic_) {
        const PendingMusic music = *pendingMusic_;
        pendingMusic_.reset();
        startMusic(music.file, music.loop);
    }
    requestPrepared();
}

void DesktopAudioPlayer::prepareEffects(const std::vector<std::string>& files) {
    for (const std::string& file : files)
        if (std::string path = FileUtils::instance().fullPath(file); !path.empty())
            toPrepare_.push_back(std::move(path));
    if (open_) requestPrepared();
}

void DesktopAudioPlayer::requestPrepared() {
    // The music playing is streamed from its file, never decoded whole.
    const std::string music = backgroundMusic().empty()
                                  ? std::string()
                                  : FileUtils::instance().fullPath(backgroundMusic());
    for (const std::string& path : toPrepare_)
        if (path != music) ahead_->request(path);
    toPrepare_.clear();
}

// The audio thread, after each block: the limiter, then the frame count.
void DesktopAudioPlayer::postMix(void* self, Uint8* stream, int bytes) {
    auto* player = static_cast<DesktopAudioPlayer*>(self);
    // A frame is one sample per channel: 4096 bytes of 16-bit stereo are 4096 / (2 * 2) = 1024
    // frames.
    const auto frames = static_cast<std::size_t>(bytes) /
                        (sizeof(std::int16_t) * static_cast<std::size_t>(player->outChannels_));
    auto* samples = reinterpret_cast<std::int16_t*>(stream);
    if (!player->limiter_) {
        SDL_memset(stream, 0, static_cast<std::size_t>(bytes));  // a format we cannot limit
        return;
    }
    // The mixer saturates its sum at full scale: such samples were clipped before the limiter.
    std::uint64_t clipped = 0;
    for (std::size_t i = 0; i < frames * static_cast<std::size_t>(player->outChannels_); ++i)
        clipped += samples[i] >= 32767 || samples[i] <= -32768;
    player->clippedSamples_ += clipped;
    player->limiter_->process(samples, frames);
    player->mixedFrames_ += frames;
    if (player->afterMix_) player->afterMix_(player->mixedFrames_);
}

// Volumes are worked out afresh from channelVolume_, which never includes the duck factor, so
// repeated ducking does not add up and lifting it restores the exact level.
void DesktopAudioPlayer::duckEffects(bool underVoice) {
    if (underVoice == ducked_) return;
    ducked_ = underVoice;
    const float duck = underVoice ? mix::kGains.effectsUnderVoice : 1.f;
    for (int c = 0; c < kChannels; ++c)
        if (!speaks_[static_cast<std::size_t>(c)])
            Mix_Volume(c, mixerVolume(channelVolume_[static_cast<std::size_t>(c)] * duck));
}

bool DesktopAudioPlayer::poll() {
    if (open_) {
        bool speaking = false;
        // Voice channels are the first kVoiceChannels. Ducking starts in startEffect and is lifted
        // here, on the first poll after the last line ends.
        for (int c = 0; c < kVoiceChannels; ++c) speaking = speaking || Mix_Playing(c);
        duckEffects(speaking);
    }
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
    // The acquire pairs with the release store in the opener, making its plain writes, such as
    // openedOk_ and limiter_, visible here.
    if (!finished_.load(std::memory_order_acquire)) return false;
    opener_.join();
    opening_ = false;
    deviceReady();
    return true;
}

void DesktopAudioPlayer::waitUntilReady() {
    if (!opening_) return;
    if (!started_) poll();
    // The join itself waits for the opener and makes its writes visible, so finished_ need not be
    // read.
    opener_.join();
    opening_ = false;
    deviceReady();
}

DesktopAudioPlayer::~DesktopAudioPlayer() {
    if (opening_) {
        if (opener_.joinable()) opener_.join();
        opening_ = false;
        // deviceReady never ran in this case, so openedOk_ decides whether there is a device to
        // close.
        open_ = openedOk_;
    }
    if (!open_) return;
    ahead_.reset();  // its decoded effects freed while the mixer still runs
    Mix_HaltChannel(-1);
    Mix_HaltMusic();
    if (music_) Mix_FreeMusic(music_);
    for (auto& [file, c] : chunks_)
        if (c) Mix_FreeChunk(c);
    // The mixer keeps its post-mix hook across a close: the next device opened in this process
    // would call it on this player, gone by then, before its own player sets one.
    Mix_SetPostMix(nullptr, nullptr);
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

// Failures are cached as null too, so an unplayable file is not looked up or decoded again. Chunks
// stay owned by chunks_ until the destructor frees them.
Mix_Chunk* DesktopAudioPlayer::chunk(const std::string& file) {
    if (auto it = chunks_.find(file); it != chunks_.end()) return it->second;
    Mix_Chunk* c = nullptr;
    const std::string path = resolve(file);
    if (!path.empty()) {
        std::string error;
        auto decoded = ahead_ ? ahead_->claim(path) : std::nullopt;
        // A result decoded ahead counts only if it was not skipped and its file still has the same
        // stamp. A failed decode of an unchanged file is accepted as well, with its error, rather
        // than tried again.
        if (decoded && !decoded->skipped && decoded->stamp.bytes >= 0 &&
            decoded->stamp == stampOf(path)) {
            c = decoded->chunk;
            error = decoded->error;
            ++decodedAhead_;
        } else {
            if (decoded && decoded->chunk) Mix_FreeChunk(decoded->chunk);  // the file changed
            c = Mix_LoadWAV(path.c_str());
            if (!c) error = Mix_GetError();
            ++decodedAtPlay_;
        }
        if (!c && reported_.insert(file).second)
            log("AUDIO: [%s] cannot be played: %s", path.c_str(), error.c_str());
    }
    chunks_.emplace(file, c);
    return c;
}

void DesktopAudioPlayer::startMusic(const std::string& file, bool loop) {
    if (opening_) {
        // A later request replaces an earlier one, so only the last music asked for starts.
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
    Mix_VolumeMusic(mixerVolume(backgroundMusicVolume() * mix::gainOf(mix::Layer::Music)));
    // Music counts plays, so 1 is once; Mix_PlayChannel counts extra repeats, so there 0 is once.
    // In both, -1 loops without end.
    Mix_PlayMusic(music_, loop ? -1 : 1);
}

void DesktopAudioPlayer::applyMusicVolume(float volume) {
    if (open_) Mix_VolumeMusic(mixerVolume(volume * mix::gainOf(mix::Layer::Music)));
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
    const mix::Layer layer = mix::layerOfEffect(file);
    const bool speaks = layer == mix::Layer::Voice;
    // A free channel of the sound's own group, else the one that has played longest there.
    const int group = speaks ? kVoiceGroup : kEffectGroup;
    int free = Mix_GroupAvailable(group);
    if (free < 0) free = Mix_GroupOldest(group);
    if (free < 0) return;
    const auto at = static_cast<std::size_t>(free);
    channelVolume_[at] = std::clamp(gain, 0.f, 1.f) * mix::gainOf(layer);
    // Set before duckEffects runs, which skips speaking channels; the new line would otherwise be
    // lowered with the effects.
    speaks_[at] = speaks;
    if (speaks) duckEffects(true);
    Mix_Volume(free, mixerVolume(channelVolume_[at] *
                                 (!speaks && ducked_ ? mix::kGains.effectsUnderVoice : 1.f)));
    const int channel = Mix_PlayChannel(free, c, loop ? -1 : 0);
    if (channel < 0 || channel >= kChannels) return;
    // pan -1 (left) .. 1 (right); centre leaves both sides at full and removes the effect.
    const float p = std::clamp(pan, -1.f, 1.f);
    // A pan of 0.5 gives left 127 and right 255: the far side is lowered, the near side never
    // raised.
    const auto left = static_cast<Uint8>(255.f * (p > 0.f ? 1.f - p : 1.f));
    const auto right = static_cast<Uint8>(255.f * (p < 0.f ? 1.f + p : 1.f));
    // Comes after the play call because the mixer drops a channel's effects when its previous
    // sound ends.
    Mix_SetPanning(channel, left, right);
    // The old id goes first; otherwise channelOf would report the new sound's channel for it.
    if (unsigned old = idOnChannel_[static_cast<std::size_t>(channel)]) channelById_.erase(old);
    idOnChannel_[static_cast<std::size_t>(channel)] = id;
    channelById_[id] = channel;
}

int DesktopAudioPlayer::channelOf(unsigned id) const {
    auto it = channelById_.find(id);
    // Finished effects stay in the map until their channel is reused, so the mixer is asked
    // whether it still plays.
    if (!open_ || it == channelById_.end() || !Mix_Playing(it->second)) return -1;
    return it->second;
}

void DesktopAudioPlayer::stopEffects() {
    if (!open_) return;
    // Halts spoken lines too; music is not on a channel and plays on.
    Mix_HaltChannel(-1);
    channelById_.clear();
    std::fill(idOnChannel_.begin(), idOnChannel_.end(), 0u);
}

}  // namespace engine::desktop
