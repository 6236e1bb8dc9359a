// The audio port: one looping background music and any number of effects.
// The public calls trace what was asked; backends implement the protected hooks.
#pragma once

#include <string>
#include <string_view>

namespace engine {

class AudioPlayer {
  public:
    virtual ~AudioPlayer() = default;

    void playBackgroundMusic(std::string_view file, bool loop);
    void setBackgroundMusicVolume(float volume);  // 0 silent .. 1 full
    // Returns the effect's id (ids start at 1 and are never reused in a run).
    unsigned playEffect(std::string_view file, bool loop, float pitch, float pan, float gain);
    void stopAllEffects();

    float backgroundMusicVolume() const { return volume_; }
    const std::string& backgroundMusic() const { return music_; }

  protected:
    virtual void startMusic(const std::string& file, bool loop) = 0;
    virtual void applyMusicVolume(float volume) = 0;
    virtual void startEffect(unsigned id, const std::string& file, bool loop, float pitch,
                             float pan, float gain) = 0;
    virtual void stopEffects() = 0;

  private:
    float volume_ = 1.f;
    std::string music_;
    unsigned nextId_ = 1;
};

// Plays nothing; what was asked shows only in the trace (headless runs and tests).
class SilentAudioPlayer final : public AudioPlayer {
  protected:
    void startMusic(const std::string&, bool) override {}
    void applyMusicVolume(float) override {}
    void startEffect(unsigned, const std::string&, bool, float, float, float) override {}
    void stopEffects() override {}
};

}  // namespace engine
