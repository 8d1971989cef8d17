#pragma once
// Small rotation helpers of the aiming components, in the engine's axes (+Z forward, Y up).
#include <algorithm>
#include <cmath>

#include "engine/core/math.hpp"

// The rotation whose forward axis points along direction, upright (no roll); identity for
// a zero direction. Built from yaw and pitch half angles: no matrix, no trigonometry.
inline engine::Quat LookRotation(engine::Vec3 direction) {
  float length2 = glm::dot(direction, direction);
  if (length2 < 1e-12f) return engine::kIdentityRotation;
  float horizontal = std::sqrt(direction.x * direction.x + direction.z * direction.z);
  float length = std::sqrt(length2);
  if (horizontal < 1e-4f * length)  // straight up or down
    return glm::quatLookAtLH(direction / length, engine::Vec3{0, 0, 1});
  float cos_yaw = direction.z / horizontal, sin_yaw = direction.x / horizontal;
  float cos_pitch = horizontal / length, sin_pitch = -direction.y / length;
  // Half angles from the full angle's cosine and sine, one square root each: the larger
  // of cos(a/2) = sqrt((1 + cos a) / 2) and sin(a/2) = sqrt((1 - cos a) / 2) is taken from
  // its root and the other as sin a / (2 * the first). The pitch is within 90 degrees.
  float cy, sy;
  if (cos_yaw >= 0.0f) {
    cy = std::sqrt((1.0f + cos_yaw) * 0.5f);
    sy = sin_yaw / (2.0f * cy);
  } else {
    sy = std::copysign(std::sqrt((1.0f - cos_yaw) * 0.5f), sin_yaw);
    cy = sin_yaw / (2.0f * sy);
  }
  float cp = std::sqrt((1.0f + cos_pitch) * 0.5f);
  float sp = sin_pitch / (2.0f * cp);
  // Yaw about Y, then pitch about X.
  return engine::Quat{cy * cp, cy * sp, sy * cp, -sy * sp};
}

// sin(t θ) / sin θ for cos θ = x in [0.5, 1]: t Σ a_i (x - 1)^i with a_0 = 1 and
// a_i = a_(i-1) (t² - i²) / (i (2i + 1)). The terms shrink by at least 4 each, so the sum
// reaches float precision in a few terms, and within two when the angle is small.
inline float SlerpWeight(float t, float x) {
  static constexpr float kInverse[13] = {0.0f,           1.0f / 3.0f,   1.0f / 10.0f,  1.0f / 21.0f,  1.0f / 36.0f,
                                         1.0f / 55.0f,   1.0f / 78.0f,  1.0f / 105.0f, 1.0f / 136.0f, 1.0f / 171.0f,
                                         1.0f / 210.0f,  1.0f / 253.0f, 1.0f / 300.0f};  // 1 / (i (2i + 1))
  const float d = x - 1.0f, t2 = t * t;
  float term = t, sum = t;
  for (int i = 1; i <= 12; ++i) {
    term *= (t2 - float(i * i)) * kInverse[i] * d;
    sum += term;
    if (std::abs(term) < 1e-9f) break;
  }
  return sum;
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
  return from * SlerpWeight(1.0f - t, x) + to * SlerpWeight(t, x);
}

inline engine::Vec3 LerpClamped(engine::Vec3 from, engine::Vec3 to, float fraction) {
  return from + (to - from) * std::clamp(fraction, 0.0f, 1.0f);
}
