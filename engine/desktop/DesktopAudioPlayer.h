// Sound on the desktop over SDL2_mixer: one looping music track and effects on mixer channels,
// spoken lines on channels of their own, mixed by the layer gains of engine/platform/AudioMix
// and limited after the mix.
// Without an audio device everything stays silent after one log line; a sound file that is
// missing or unreadable is silence and one log line for that file. Opening the device takes
// a tenth of a second, so the window opens it in the background: until it is ready, music
// asked for waits and starts then, and effects are dropped (one debug line each).
#pragma once

#include <SDL.h>
#include <SDL_mixer.h>

#include <atomic>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <thread>
#include <unordered_map>
#include <unordered_set>
#include <vector>

#include "engine/core/WorkAhead.h"
#include "engine/desktop/PictureDecoder.h"
#include "engine/platform/AudioMix.h"
#include "engine/platform/AudioPlayer.h"

namespace engine::desktop {

class DesktopAudioPlayer final : public AudioPlayer {
  public:
    enum class Opening { Now, InBackground };

    explicit DesktopAudioPlayer(Opening opening = Opening::Now);
    ~DesktopAudioPlayer() override;
    DesktopAudioPlayer(const DesktopAudioPlayer&) = delete;
    DesktopAudioPlayer& operator=(const DesktopAudioPlayer&) = delete;

    // Main thread, once a frame: the first call with InBackground starts opening the device
    // on a thread of its own (so the window's first frame never waits for it); a later call
    // takes the device into use once that has finished and starts the music asked for
    // meanwhile. True once nothing is pending.
    bool poll();
    // Blocks until the background opening has finished, then polls (tests, shutdown).
    void waitUntilReady();

    bool hasDevice() const { return open_; }
    // The mixer channel playing effect `id`, or -1 once it has finished or was never heard.
    int channelOf(unsigned id) const;
    bool musicPlaying() const;
    // Called on the audio thread after each block is mixed and limited, with the frames mixed
    // so far (a measuring tool paces its sounds by it). Set before the device opens.
    void setAfterMix(std::function<void(std::uint64_t frames)> afterMix) {
        afterMix_ = std::move(afterMix);
    }
    // Has these effects (asset names) decoded on a worker thread once the device is open, so
    // an effect's first play costs no decoding in its frame. A decoded effect is taken while
    // its file is unchanged since; one not reached yet is decoded at its first play, as
    // without this. Names that are not found are left out without a word (their first play
    // says so).
    // The effects decoded ahead hold at most `bytes` (in the device's format) between them:
    // past it the rest are decoded at their first play, as without this.
    void prepareEffects(const std::vector<std::string>& files);
    void setAheadBudget(std::size_t bytes) { aheadBudget_ = bytes; }
    // Effects decoded so far: ahead on the worker, and on the main thread at a first play.
    std::size_t effectsDecodedAhead() const { return decodedAhead_; }
    std::size_t effectsDecodedAtPlay() const { return decodedAtPlay_; }
    // Waits until the worker has decoded what it was given (tests; the device must be open).
    void waitForPrepared() {
        if (ahead_) ahead_->waitIdle();
    }

    // Samples the mixer's own sum had to clip before the limiter saw them.
    std::uint64_t clippedSamples() const { return clippedSamples_; }

  protected:
    void startMusic(const std::string& file, bool loop) override;
    void applyMusicVolume(float volume) override;
    void startEffect(unsigned id, const std::string& file, bool loop, float pitch, float pan,
                     float gain) override;
    void stopEffects() override;

  private:
    // Runs on the opening thread: touches only SDL's audio and the mixer, nothing of ours
    // but `openedOk_` and `finished_`.
    void openDevice();
    static void postMix(void* self, Uint8* stream, int bytes);
    void duckEffects(bool underVoice);
    void deviceReady();
    Mix_Chunk* chunk(const std::string& file);
    void requestPrepared();
    std::string resolve(const std::string& file);

    std::thread opener_;
    std::atomic<bool> finished_{false};
    bool openedOk_ = false;  // written by the opener before `finished_`
    bool opening_ = false;   // main thread: the device is not in use yet
    bool started_ = false;   // main thread: the opener thread has been started
    std::string deviceError_;
    struct PendingMusic {
        std::string file;
        bool loop = false;
    };
    std::optional<PendingMusic> pendingMusic_;

    bool open_ = false;
    Mix_Music* music_ = nullptr;
    std::unordered_map<std::string, Mix_Chunk*> chunks_;  // null: known to be unplayable
    std::unordered_map<unsigned, int> channelById_;
    std::vector<unsigned> idOnChannel_;  // so a reused channel drops the id it played before
    std::unordered_set<std::string> reported_;

    // An effect decoded on the worker: null with the mixer's reason when it cannot be played.
    struct DecodedEffect {
        Mix_Chunk* chunk = nullptr;
        std::string error;
        FileStamp stamp;       // of the file as it was read
        bool skipped = false;  // past the budget: not decoded
    };
    // A whole game's effects, as the device holds them, take about 14 MB.
    std::atomic<std::size_t> aheadBudget_{16u << 20};
    std::atomic<std::size_t> aheadBytes_{0};
    std::vector<std::string> toPrepare_;  // resolved paths, asked for before the device opened
    std::unique_ptr<WorkAhead<DecodedEffect>> ahead_;
    std::size_t decodedAhead_ = 0, decodedAtPlay_ = 0;

    // Each channel's own volume (0..1, the layer's gain in it) and whether it speaks.
    std::vector<float> channelVolume_;
    std::vector<bool> speaks_;
    bool ducked_ = false;
    // The audio thread's: the limiter over the output and the frames mixed.
    std::unique_ptr<mix::Limiter> limiter_;
    int outChannels_ = 2;
    std::uint64_t mixedFrames_ = 0;
    std::atomic<std::uint64_t> clippedSamples_{0};
    std::function<void(std::uint64_t)> afterMix_;
};

}  // namespace engine::desktop
