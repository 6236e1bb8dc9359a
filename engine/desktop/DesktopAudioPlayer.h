// Sound on the desktop over SDL2_mixer: one looping music track and effects on mixer channels.
// Without an audio device everything stays silent after one log line; a sound file that is
// missing or unreadable is silence and one log line for that file.
#pragma once

#include <SDL.h>
#include <SDL_mixer.h>

#include <string>
#include <unordered_map>
#include <unordered_set>
#include <vector>

#include "engine/platform/AudioPlayer.h"

namespace engine::desktop {

class DesktopAudioPlayer final : public AudioPlayer {
  public:
    DesktopAudioPlayer();
    ~DesktopAudioPlayer() override;
    DesktopAudioPlayer(const DesktopAudioPlayer&) = delete;
    DesktopAudioPlayer& operator=(const DesktopAudioPlayer&) = delete;

    bool hasDevice() const { return open_; }
    // The mixer channel playing effect `id`, or -1 once it has finished or was never heard.
    int channelOf(unsigned id) const;
    bool musicPlaying() const;

  protected:
    void startMusic(const std::string& file, bool loop) override;
    void applyMusicVolume(float volume) override;
    void startEffect(unsigned id, const std::string& file, bool loop, float pitch, float pan,
                     float gain) override;
    void stopEffects() override;

  private:
    Mix_Chunk* chunk(const std::string& file);
    std::string resolve(const std::string& file);

    bool open_ = false;
    Mix_Music* music_ = nullptr;
    std::unordered_map<std::string, Mix_Chunk*> chunks_;  // null: known to be unplayable
    std::unordered_map<unsigned, int> channelById_;
    std::vector<unsigned> idOnChannel_;  // so a reused channel drops the id it played before
    std::unordered_set<std::string> reported_;
};

}  // namespace engine::desktop
