#pragma once
// Small rotation helpers of the aiming components, in the engine's axes (+Z forward, Y up).
#include <algorithm>
#include <cmath>

#include "engine/core/math.hpp"

// The rotation whose forward axis points along direction, upright (no roll); identity for
// a zero direction. Yaw about Y, then pitch about X, each as a half-angle rotation built
// without trigonometry: for an angle a with cosine c and sine s scaled by r,
// (r + c, s) and (s, r - c) both point along (cos(a/2), sin(a/2)); the first is used for
// |a| <= 90 degrees, the second beyond, where the first would cancel. Both are normalised
// together by one square root of the product of their lengths.
inline engine::Quat LookRotation(engine::Vec3 direction) {
  const float length2 = glm::dot(direction, direction);
  if (length2 < 1e-12f) return engine::kIdentityRotation;
  const float horizontal2 = direction.x * direction.x + direction.z * direction.z;
  const float horizontal = std::sqrt(horizontal2);
  const float length = std::sqrt(length2);
  if (horizontal < 1e-4f * length)  // straight up or down
    return glm::quatLookAtLH(direction / length, engine::Vec3{0, 0, 1});
  // Yaw: cosine z, sine x, both scaled by the horizontal length; cos(a/2) kept >= 0.
  float yaw_c, yaw_s;
  if (direction.z >= 0.0f) {
    yaw_c = horizontal + direction.z;
    yaw_s = direction.x;
  } else {
    const float sign = direction.x < 0.0f ? -1.0f : 1.0f;
    yaw_c = sign * direction.x;
    yaw_s = sign * (horizontal - direction.z);
  }
  // Pitch: cosine horizontal, sine -y, scaled by the length; within 90 degrees.
  const float pitch_c = length + horizontal, pitch_s = -direction.y;
  const float scale = 1.0f / std::sqrt((yaw_c * yaw_c + yaw_s * yaw_s) * (pitch_c * pitch_c + pitch_s * pitch_s));
  const float cy = yaw_c * scale, sy = yaw_s * scale;
  return engine::Quat{cy * pitch_c, cy * pitch_s, sy * pitch_c, -sy * pitch_s};
}

// The weights sin((1 - t) θ) / sin θ and sin(t θ) / sin θ for cos θ = x in [0.5, 1], each
// as the series s Σ a_i (x - 1)^i with a_0 = 1 and a_i = a_(i-1) (s² - i²) / (i (2i + 1))
// (s = 1 - t and s = t). The terms shrink by at least 4 each; both sums stop together
// once their next terms no longer show against weights that add up to about one.
// The turret batch (turret_turn.cpp) takes the same steps lane by lane.
struct SlerpWeights {
  float from, to;
};
inline constexpr int kSlerpSeriesTerms = 12;
inline constexpr float kSlerpSeriesInverse[kSlerpSeriesTerms + 1] = {
    0.0f,          1.0f / 3.0f,   1.0f / 10.0f,  1.0f / 21.0f,  1.0f / 36.0f,  1.0f / 55.0f, 1.0f / 78.0f,
    1.0f / 105.0f, 1.0f / 136.0f, 1.0f / 171.0f, 1.0f / 210.0f, 1.0f / 253.0f, 1.0f / 300.0f};  // 1 / (i (2i + 1))
inline constexpr float kSlerpSeriesNegligible = 3e-8f;  // next terms' sum that no longer shows
inline SlerpWeights SlerpSeries(float t, float x) {
  const float d = x - 1.0f, s = 1.0f - t;
  const float s2 = s * s, t2 = t * t;
  float term_from = s, term_to = t, from = s, to = t;
  for (int i = 1; i <= kSlerpSeriesTerms; ++i) {
    const float scale = kSlerpSeriesInverse[i] * d, i2 = float(i * i);
    term_from *= (s2 - i2) * scale;
    term_to *= (t2 - i2) * scale;
    from += term_from;
    to += term_to;
    if (std::abs(term_from) + std::abs(term_to) < kSlerpSeriesNegligible) break;
  }
  return {from, to};
}

// Spherical interpolation along the shorter arc with the fraction held to [0, 1] (the
// object's setters normalise). Turrets turn by small steps toward a near aim, so the
// common case is the series above instead of acos and sines; wide arcs keep the
// trigonometric form.
inline engine::Quat SlerpClamped(engine::Quat from, engine::Quat to, float fraction) {
  const float t = std::clamp(fraction, 0.0f, 1.0f);
  float x = glm::dot(from, to);
  if (x < 0.0f) {
    to = -to;
    x = -x;
  }
  if (x < 0.5f) return glm::slerp(from, to, t);
  const SlerpWeights w = SlerpSeries(t, x);
  return from * w.from + to * w.to;
}

// The forward (+Z) axis of a unit rotation: the third column of its matrix.
inline engine::Vec3 ForwardAxis(engine::Quat q) {
  return {2.0f * (q.x * q.z + q.w * q.y), 2.0f * (q.y * q.z - q.w * q.x), 1.0f - 2.0f * (q.x * q.x + q.y * q.y)};
}

inline engine::Vec3 LerpClamped(engine::Vec3 from, engine::Vec3 to, float fraction) {
  return from + (to - from) * std::clamp(fraction, 0.0f, 1.0f);
}
