#pragma once
// Clocks of a world. Game time is scaled by time_scale; at scale 0 it stands still and no
// physics step runs. Physics runs at a fixed step (50 Hz) as often as game time asks.

#include <cstdint>

namespace engine {

struct Time {
  float delta_time = 0.0f;           // scaled seconds of the current frame
  float unscaled_delta_time = 0.0f;  // real seconds of the current frame
  double time = 0.0;                 // scaled seconds since the world started
  double unscaled_time = 0.0;        // unscaled seconds since the world started
  float time_scale = 1.0f;
  float fixed_delta_time = 0.02f;
  double fixed_time = 0.0;            // game time of the last physics step
  int64_t frame_count = 0;            // frames begun so far: the current frame's number inside one
  int max_fixed_steps_per_frame = 8;  // keeps a slow frame from spiralling
};

}  // namespace engine
