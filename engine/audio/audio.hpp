#pragma once
// Audio: clips, sources on objects, looping music and the listener volume on SDL2_mixer.
// Owns no decisions of the game (which clip plays when); without a sound device it plays
// through SDL's dummy driver, so sources behave the same with and without speakers. A
// mixer opened without a device at all (headless runs) starts no audio thread: its clips
// keep their lengths, so sources still play for as long, and nothing is mixed.
//
// Implemented: WAV clips (from content/audio or from memory), per-source volume, play,
// overlapping one-shots, stop, looping, is-playing, the listener (master) volume, music
// and effects volumes, a peak limiter on the whole mix (nothing clips), the dummy and disk
// drivers, sounds placed in the world (bearing and distance from the listener).
// Missing: Doppler, pitch, streamed music files.
#include <cstdint>
#include <filesystem>
#include <map>
#include <memory>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/core.hpp"

struct Mix_Chunk;
struct SDL_RWops;

namespace engine::audio {

class Limiter;

// Which volume setting a sound follows.
enum class Bus { Effects, Music };

class AudioClip {
 public:
  AudioClip(std::string name, Mix_Chunk* chunk, double seconds)
      : name_(std::move(name)), chunk_(chunk), seconds_(seconds) {}
  ~AudioClip();
  AudioClip(const AudioClip&) = delete;
  AudioClip& operator=(const AudioClip&) = delete;
  const std::string& name() const { return name_; }
  double seconds() const { return seconds_; }
  Mix_Chunk* chunk() const { return chunk_; }

 private:
  std::string name_;
  Mix_Chunk* chunk_;
  double seconds_;
};

struct AudioConfig {
  std::string driver;  // empty: SDL's choice (SDL_AUDIODRIVER wins when set)
  int frequency = 44100;
  int output_channels = 2;  // 1 mono, 2 stereo
  int channels = 32;        // mixing channels; one-shots take free ones
  // Samples the device asks for at a time. The silent driver sleeps this long between
  // requests, and closing the device waits out that sleep.
  int buffer_samples = 1024;
  // false: no device, not even the dummy one, and no mixer thread to start or wait for.
  bool device = true;
};

// A clip file larger than this is refused unread (the longest music loop is a few MiB).
inline constexpr size_t kSoundClipMaxBytes = size_t(32) << 20;

// The mixer, a world service. Clips are looked up by name in content_dir/audio/NAME.wav.
class Audio {
 public:
  // Opens the device; falls back to the dummy driver (one log line) where none works. The
  // driver reads "none" without a device.
  static std::unique_ptr<Audio> open(const AudioConfig& config, std::string& error);
  ~Audio();
  Audio(const Audio&) = delete;
  Audio& operator=(const Audio&) = delete;

  const std::string& driver() const { return driver_; }
  void set_clip_folder(std::filesystem::path folder) { clip_folder_ = std::move(folder); }
  // Loaded once and cached; nullptr (and one error line per name) when missing or broken.
  std::shared_ptr<const AudioClip> clip(std::string_view name);
  // A clip from WAV bytes in memory.
  std::shared_ptr<const AudioClip> clip_from_wav(std::string name, std::span<const uint8_t> wav, std::string& error);

  // 0..1, multiplies every channel.
  void set_listener_volume(float volume);
  float listener_volume() const { return listener_volume_; }
  // 0..1, multiplies the channels of one bus (the player's music and effects settings).
  void set_bus_volume(Bus bus, float volume);
  float bus_volume(Bus bus) const { return bus_volume_[size_t(bus)]; }

  // Where sounds are heard from (the camera): positioned sounds pan and fade with their
  // bearing and distance from it. Until set, every sound plays centred.
  void set_listener(Vec3 position, Vec3 forward);

  // Plays on a free channel; -1 when none is free. loop repeats until stopped. With `at`,
  // the sound comes from that point of the world.
  int play(const AudioClip& clip, float volume, bool loop, const Vec3* at = nullptr, Bus bus = Bus::Effects);
  void stop(int channel);
  void set_volume(int channel, float volume);
  bool channel_busy(int channel) const;

  // Background music: one looping clip at a time.
  void play_music(std::shared_ptr<const AudioClip> clip, float volume);
  void stop_music();
  const AudioClip* music() const { return music_.get(); }

 private:
  Audio();
  void apply_volume(int channel);
  // A clip known only by its length, for a mixer without a device.
  std::shared_ptr<const AudioClip> silent_clip(std::string name, SDL_RWops* wav, std::string& error) const;
  static void post_mix(void* self, uint8_t* stream, int length);

  std::string driver_;
  bool mixing_ = false;  // the mixer is open (on a device or the dummy driver)
  std::filesystem::path clip_folder_;
  std::map<std::string, std::shared_ptr<const AudioClip>, std::less<>> clips_;
  std::map<std::string, bool, std::less<>> missing_logged_;
  std::vector<float> channel_volume_;
  std::vector<Bus> channel_bus_;
  float listener_volume_ = 1.0f;
  float bus_volume_[2] = {1.0f, 1.0f};
  std::unique_ptr<Limiter> limiter_;  // null when the device's format is not 16-bit
  int bytes_per_second_ = 44100 * 4;
  std::shared_ptr<const AudioClip> music_;
  int music_channel_ = -1;
  bool has_listener_ = false;
  Vec3 listener_position_{0.0f};
  Vec3 listener_forward_{0.0f, 0.0f, 1.0f};
};

// A sound emitter on an object. Whether it is playing follows the clip's length in
// unscaled time, so it reads the same with any driver and in headless runs.
class AudioSource : public Component {
 public:
  std::shared_ptr<const AudioClip> clip;
  float volume = 1.0f;
  bool loop = false;
  bool play_on_awake = false;
  // Heard from the object's place (guns, explosions, splashes), not centred (music, clicks).
  bool spatial = false;
  Bus bus = Bus::Effects;

  void awake() override;
  void on_disable() override;
  void on_destroy() override;
  void play();
  // Overlapping copies; they do not stop the source's own clip.
  void play_one_shot(const std::shared_ptr<const AudioClip>& shot, float volume_scale = 1.0f);
  void stop();
  bool is_playing() const;
  void set_volume(float value);

 private:
  Audio* mixer() const;
  int channel_ = -1;
  double playing_until_ = -1.0;  // unscaled time; +inf while looping
};

}  // namespace engine::audio
