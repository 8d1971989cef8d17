/*
 * Applies one gain to all channels of a frame and carries it in gain_ from one process() call to
 * the next, so blocks have to arrive in playing order.
 */
#include "engine/audio/limiter.hpp"

#include <algorithm>
#include <cmath>

namespace engine::audio {

namespace {
constexpr float kReleaseSeconds = 0.12f;
}

Limiter::Limiter(int frequency, int channels)
    : channels_(std::max(1, channels)),
      release_(1.0f - std::exp(-1.0f / (kReleaseSeconds * float(std::max(frequency, 1))))) {}

void Limiter::process(std::span<int16_t> samples) {
  constexpr float kFull = 32767.0f;
  constexpr float kMakeup = 1.0f / kHeadroom;
  const size_t frames = samples.size() / size_t(channels_);
  for (size_t f = 0; f < frames; ++f) {
    int16_t* frame = &samples[f * size_t(channels_)];
    float peak = 0.0f;
    for (int c = 0; c < channels_; ++c) peak = std::max(peak, std::abs(float(frame[c])) / kFull * kMakeup);
    // Instant attack (no sample passes the ceiling), slow release (no pumping).
    const float wanted = peak > kCeiling ? kCeiling / peak : 1.0f;
    // A lone peak of 16384 is about 0.5 of full scale, 1.43 after makeup, so wanted is 0.94 / 1.43
    // = 0.658 and the sample leaves as 30801.
    gain_ = wanted < gain_ ? wanted : gain_ + (1.0f - gain_) * release_;
    const float scale = gain_ * kMakeup;
    for (int c = 0; c < channels_; ++c)
      frame[c] = int16_t(std::lround(std::clamp(float(frame[c]) * scale, -kCeiling * kFull, kCeiling * kFull)));
  }
}

}  // namespace engine::audio
