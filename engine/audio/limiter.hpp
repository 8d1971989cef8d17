#pragma once
// The mix's last stage: a peak limiter over the whole output. Channels play with headroom
// (so the mixer's own sum rarely saturates), the limiter gives the level back and holds
// every sample under its ceiling: loud moments of a fight get quieter, never clipped.
#include <cstdint>
#include <span>

namespace engine::audio {

class Limiter {
 public:
  // Channel gain before the sum; the limiter's makeup gain is its inverse.
  static constexpr float kHeadroom = 0.35f;
  // The loudest a sample may leave the mix, of full scale (about -0.5 dBFS).
  static constexpr float kCeiling = 0.94f;

  Limiter(int frequency, int channels);
  // Interleaved 16-bit frames, in place.
  void process(std::span<int16_t> samples);

 private:
  int channels_;
  float release_;  // per-sample step of the gain back towards 1
  float gain_ = 1.0f;
};

}  // namespace engine::audio
