/*
 * Plays a clip for one object through the world's Audio service, remembering only a channel number
 * and the unscaled time at which the sound ends. play() sets both and stop() resets both, while
 * is_playing() judges by the clock alone. One-shots leave neither behind, so stop() does not reach
 * them.
 */
#include <limits>

#include "engine/audio/audio.hpp"

namespace engine::audio {

Audio* AudioSource::mixer() const { return world().service<Audio>(); }

void AudioSource::awake() {
  if (play_on_awake) play();
}

void AudioSource::on_disable() { stop(); }

void AudioSource::on_destroy() { stop(); }

void AudioSource::play() {
  // Comes before the clip check, so playing without a clip still ends the previous sound.
  stop();
  if (!clip) return;
  // A 2 s clip begun at unscaled time 10 counts as playing until 12.
  playing_until_ = loop ? std::numeric_limits<double>::infinity() : time().unscaled_time + clip->seconds();
  const Vec3 at = object().position();
  if (Audio* audio = mixer()) channel_ = audio->play(*clip, volume, loop, spatial ? &at : nullptr, bus);
}

void AudioSource::play_one_shot(const std::shared_ptr<const AudioClip>& shot, float volume_scale) {
  if (!shot) return;
  const Vec3 at = object().position();
  if (Audio* audio = mixer()) audio->play(*shot, volume * volume_scale, false, spatial ? &at : nullptr, bus);
}

void AudioSource::stop() {
  if (Audio* audio = mixer(); audio && channel_ >= 0) {
    // The channel may since carry another sound: stop it only while it still plays ours.
    if (audio->channel_busy(channel_) && time().unscaled_time < playing_until_) audio->stop(channel_);
  }
  channel_ = -1;
  playing_until_ = -1.0;
}

bool AudioSource::is_playing() const { return time().unscaled_time < playing_until_; }

void AudioSource::set_volume(float value) {
  volume = value;
  if (Audio* audio = mixer(); audio && is_playing()) audio->set_volume(channel_, value);
}

}  // namespace engine::audio
