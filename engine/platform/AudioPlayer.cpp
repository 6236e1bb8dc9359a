/*
 * Keeps the audio state that callers can read back and forwards each request to the backend's
 * hooks. The new state and the trace event both come before the hook runs, so a silent backend
 * leaves the same record as a real one.
 */
#include "engine/platform/AudioPlayer.h"

#include "engine/core/Trace.h"

namespace engine {

void AudioPlayer::playBackgroundMusic(std::string_view file, bool loop) {
    music_ = std::string(file);
    trace::emit("music", {{"file", file}, {"loop", loop}});
    startMusic(music_, loop);
}

void AudioPlayer::setBackgroundMusicVolume(float volume) {
    volume_ = volume;
    trace::emit("volume", {{"value", static_cast<double>(volume)}});
    applyMusicVolume(volume);
}

unsigned AudioPlayer::playEffect(std::string_view file, bool loop, float pitch, float pan,
                                 float gain) {
    // The first effect gets 1, the next 2; stopAllEffects leaves the counter alone, so numbering
    // carries on afterwards.
    const unsigned id = nextId_++;
    trace::emit("effect", {{"file", file}, {"loop", loop}, {"id", id}});
    startEffect(id, std::string(file), loop, pitch, pan, gain);
    return id;
}

void AudioPlayer::stopAllEffects() {
    trace::emit("stop_effects");
    stopEffects();
}

}  // namespace engine
