/*
 * Loads WAV clips and plays them on SDL2_mixer channels, with layered volumes, placement around a
 * listener and a limiter on the finished mix. Opening tries the configured driver, then the dummy
 * one; without a device or a mixer library the object still exists, but mixing_ stays false and
 * clips carry only a length. Each channel's own volume and bus are remembered here, because the
 * mixer is given only their product with the listener and bus volumes. SDL's audio thread enters
 * through post_mix, so the destructor unhooks that before it releases anything.
 */
#include "engine/audio/audio.hpp"

#include <SDL2/SDL.h>

#include <algorithm>
#include <cmath>

#include "engine/audio/limiter.hpp"
#include "engine/audio/mixer_library.hpp"
#include "engine/platform/data_files.hpp"

namespace engine::audio {

namespace {

// The opened mixer library; only called once a mixer is open (or a chunk exists).
const MixerFunctions& mix() { return *mixer_functions(); }

}  // namespace

AudioClip::~AudioClip() {
  // Clips made without a mixer have no chunk, and then the library may not be loaded at all.
  if (chunk_) mix().FreeChunk(chunk_);
}

namespace {

// A positioned sound fades to the mixer's quietest at this distance.
constexpr float kAudibleDistance = 900.0f;

// On failure the audio subsystem is shut down again, so a second call with another driver starts
// from scratch and the init and quit calls stay balanced.
bool open_mixer(const std::string& driver, const AudioConfig& config, std::string& error) {
  // The hint is process-wide: an earlier open's choice must not stick.
  if (driver.empty())
    SDL_ResetHint(SDL_HINT_AUDIODRIVER);
  else
    SDL_SetHintWithPriority(SDL_HINT_AUDIODRIVER, driver.c_str(), SDL_HINT_OVERRIDE);
  if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
    error = SDL_GetError();
    return false;
  }
  if (mix().OpenAudio(config.frequency, AUDIO_S16SYS, config.output_channels, config.buffer_samples) != 0) {
    error = SDL_GetError();
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
    return false;
  }
  return true;
}

}  // namespace

std::unique_ptr<Audio> Audio::open(const AudioConfig& config, std::string& error) {
  std::unique_ptr<Audio> audio(new Audio());
  audio->channel_volume_.assign(size_t(std::max(config.channels, 0)), 1.0f);
  audio->channel_bus_.assign(size_t(std::max(config.channels, 0)), Bus::Effects);
  const char* unopened = nullptr;
  // With device false the condition stops before mixer_functions, so the library is not even
  // looked up.
  if (config.device && !mixer_functions(&unopened))
    log_info(std::string("Audio: no mixer (") + unopened + "); playing silently without a device");
  if (!config.device || !mixer_functions()) {
    audio->driver_ = "none";
    return audio;
  }
  std::string why;
  if (!open_mixer(config.driver, config, why)) {
    log_info("Audio: no sound device (" + why + "); playing silently");
    // The first failure is only logged; the caller gets an error and a null result only when the
    // dummy driver fails as well.
    if (!open_mixer("dummy", config, why)) {
      error = "cannot open even the silent audio driver: " + why;
      return nullptr;
    }
  }
  const char* name = SDL_GetCurrentAudioDriver();
  audio->driver_ = name ? name : "";
  int frequency = 0, channels = 0;
  Uint16 format = 0;
  mix().QuerySpec(&frequency, &format, &channels);
  // Taken from what the device really opened with, not from the request: 44100 Hz, 2 channels and
  // 16 bits give 176400 bytes a second. clip_from_wav divides by this.
  audio->bytes_per_second_ = std::max(1, frequency * channels * int(SDL_AUDIO_BITSIZE(format) / 8));
  mix().AllocateChannels(config.channels);
  audio->mixing_ = true;
  // post_mix reads the stream as int16_t, so the hook is set only for this format, and only once
  // the limiter exists.
  if (format == AUDIO_S16SYS) {
    audio->limiter_ = std::make_unique<Limiter>(frequency, channels);
    mix().SetPostMix(&Audio::post_mix, audio.get());
  } else {
    log_info("Audio: the device mixes in another format than 16-bit; no limiter on the mix");
  }
  return audio;
}

Audio::Audio() = default;

void Audio::post_mix(void* self, uint8_t* stream, int length) {
  auto* audio = static_cast<Audio*>(self);
  if (!audio->limiter_ || length <= 0) return;
  // The length is in bytes and the limiter takes single samples of all channels: 4096 bytes are
  // 2048 samples, or 1024 stereo frames.
  audio->limiter_->process({reinterpret_cast<int16_t*>(stream), size_t(length) / sizeof(int16_t)});
}

Audio::~Audio() {
  if (!mixing_) return;
  // The order matters: unhook the callback that points at this object, silence the channels, drop
  // the clips they were reading, and only then close the mixer.
  mix().SetPostMix(nullptr, nullptr);
  mix().HaltChannel(-1);
  music_.reset();
  clips_.clear();
  mix().CloseAudio();
  SDL_QuitSubSystem(SDL_INIT_AUDIO);
}

std::shared_ptr<const AudioClip> Audio::silent_clip(std::string name, SDL_RWops* wav, std::string& error) const {
  SDL_AudioSpec wav_format;
  Uint8* samples = nullptr;
  Uint32 bytes = 0;
  // Decoded only to learn its size; the 1 makes SDL close the stream, even on failure. The length
  // uses the file's own format: 88200 bytes of 22050 Hz mono 16-bit sound last 2 s.
  if (!wav || !SDL_LoadWAV_RW(wav, 1, &wav_format, &samples, &bytes)) {
    error = SDL_GetError();
    return nullptr;
  }
  SDL_FreeWAV(samples);
  const int bytes_per_second = std::max(
      1, wav_format.freq * wav_format.channels * int(SDL_AUDIO_BITSIZE(wav_format.format) / 8));
  return std::make_shared<const AudioClip>(std::move(name), nullptr, double(bytes) / bytes_per_second);
}

std::shared_ptr<const AudioClip> Audio::clip(std::string_view name) {
  if (auto it = clips_.find(name); it != clips_.end()) return it->second;
  const auto path = clip_folder_ / (std::string(name) + ".wav");
  // Read by the game, not by SDL: a FIFO, a device or a directory in the clip's place is
  // refused without blocking, and no file is read past the cap.
  std::string why;
  std::shared_ptr<const AudioClip> clip;
  if (auto wav = read_all_bytes(path, kSoundClipMaxBytes, why)) {
    clip = clip_from_wav(std::string(name), *wav, why);
    if (!clip) why = path.string() + ": " + SDL_GetError();
  }
  if (!clip) {
    // Only the message is remembered, not the failure: a later call tries the file again and
    // succeeds if it has become readable.
    if (!missing_logged_.contains(name)) {
      log_error("Audio: " + why);
      missing_logged_.emplace(std::string(name), true);
    }
    return nullptr;
  }
  clips_.emplace(std::string(name), clip);
  return clip;
}

std::shared_ptr<const AudioClip> Audio::clip_from_wav(std::string name, std::span<const uint8_t> wav,
                                                      std::string& error) {
  // SDL reads these bytes in place without copying, so the span must stay valid until the clip is
  // loaded.
  SDL_RWops* rw = SDL_RWFromConstMem(wav.data(), int(wav.size()));
  if (!mixing_) {
    std::string why;
    auto clip = silent_clip(name, rw, why);
    if (!clip) error = name + ": " + why;
    return clip;
  }
  Mix_Chunk* chunk = rw ? mix().LoadWAV_RW(rw, 1) : nullptr;
  if (!chunk) {
    error = name + ": " + SDL_GetError();
    return nullptr;
  }
  // The mixer converts a chunk to the device's format on loading, so its byte count goes with the
  // device's rate and not the file's.
  return std::make_shared<const AudioClip>(std::move(name), chunk, double(chunk->alen) / bytes_per_second_);
}

void Audio::apply_volume(int channel) {
  if (!mixing_ || channel < 0 || size_t(channel) >= channel_volume_.size()) return;
  // For example, a channel at 0.8, listener at 0.5 and bus at 0.5 give 0.2, before the limiter's
  // headroom scales it down to the mixer's range.
  const float volume = channel_volume_[size_t(channel)] * listener_volume_ * bus_volume(channel_bus_[size_t(channel)]);
  mix().Volume(channel, int(std::lround(std::clamp(volume, 0.0f, 1.0f) * Limiter::kHeadroom * MIX_MAX_VOLUME)));
}

void Audio::set_bus_volume(Bus bus, float volume) {
  bus_volume_[size_t(bus)] = std::clamp(volume, 0.0f, 1.0f);
  for (int c = 0; c < int(channel_volume_.size()); ++c) apply_volume(c);
}

void Audio::set_listener_volume(float volume) {
  listener_volume_ = std::clamp(volume, 0.0f, 1.0f);
  for (int c = 0; c < int(channel_volume_.size()); ++c) apply_volume(c);
}

void Audio::set_listener(Vec3 position, Vec3 forward) {
  has_listener_ = true;
  listener_position_ = position;
  listener_forward_ = forward;
}

int Audio::play(const AudioClip& clip, float volume, bool loop, const Vec3* at, Bus bus) {
  if (!mixing_) return -1;  // nothing to play on: the source's clock alone says it plays
  // The first -1 asks for any free channel, the loop count is -1 for endless or 0 for once, and
  // the last -1 sets no time limit.
  const int channel = mix().PlayChannelTimed(-1, clip.chunk(), loop ? -1 : 0, -1);
  if (channel < 0) return -1;
  if (size_t(channel) < channel_volume_.size()) {
    channel_volume_[size_t(channel)] = std::clamp(volume, 0.0f, 1.0f);
    channel_bus_[size_t(channel)] = bus;
  }
  apply_volume(channel);
  // Channels are reused: a centred sound clears the place a positioned one left.
  Sint16 angle = 0;
  Uint8 distance = 0;
  if (at && has_listener_) {
    const Vec3 to = *at - listener_position_;
    // A listener looking straight up or down has no heading on the ground, and normalizing that
    // would divide by zero, so +Z stands in.
    const Vec3 ahead = glm::length(Vec2{listener_forward_.x, listener_forward_.z}) > 1e-4f
                           ? glm::normalize(Vec3{listener_forward_.x, 0.0f, listener_forward_.z})
                           : Vec3{0.0f, 0.0f, 1.0f};
    // Clockwise from straight ahead, as the mixer counts it (+X is to the right).
    const float bearing = glm::degrees(std::atan2(to.x * ahead.z - to.z * ahead.x, to.x * ahead.x + to.z * ahead.z));
    // Facing +Z, a sound at +X gives 90 and one at -X gives -90, which becomes 270. The remainder
    // turns a bearing that rounds to 360 back into 0.
    angle = Sint16(std::lround(bearing < 0.0f ? bearing + 360.0f : bearing)) % 360;
    // Half the audible distance, 450 units, gives 127; anything beyond 900 stays at 255.
    distance = Uint8(std::clamp(glm::length(to) / kAudibleDistance, 0.0f, 1.0f) * 255.0f);
  }
  mix().SetPosition(channel, angle, distance);
  return channel;
}

void Audio::stop(int channel) {
  // To the mixer, channel -1 means every channel, so passing on the -1 of a failed play would
  // silence everything.
  if (mixing_ && channel >= 0) mix().HaltChannel(channel);
}

void Audio::set_volume(int channel, float volume) {
  if (channel < 0 || size_t(channel) >= channel_volume_.size()) return;
  channel_volume_[size_t(channel)] = std::clamp(volume, 0.0f, 1.0f);
  apply_volume(channel);
}

bool Audio::channel_busy(int channel) const { return mixing_ && channel >= 0 && mix().Playing(channel) != 0; }

void Audio::play_music(std::shared_ptr<const AudioClip> clip, float volume) {
  stop_music();
  if (!clip) return;
  // Holding the clip here keeps its samples alive while the channel loops over them. It is set
  // even if play returns -1, so music() still names the current clip.
  music_ = std::move(clip);
  music_channel_ = play(*music_, volume, true, nullptr, Bus::Music);
}

void Audio::stop_music() {
  // Halted before the reference is dropped, since that may free the samples.
  stop(music_channel_);
  music_channel_ = -1;
  music_.reset();
}

}  // namespace engine::audio
