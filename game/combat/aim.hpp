#pragma once
// Small rotation helpers of the aiming components, in the engine's axes (+Z forward, Y up).
#include <algorithm>

#include "engine/core/math.hpp"

// The rotation whose forward axis points along direction (identity for a zero direction).
inline engine::Quat LookRotation(engine::Vec3 direction) {
  if (glm::dot(direction, direction) < 1e-12f) return engine::kIdentityRotation;
  engine::Vec3 dir = glm::normalize(direction);
  engine::Vec3 up = std::abs(dir.y) > 0.9999f ? engine::Vec3{0, 0, 1} : engine::Vec3{0, 1, 0};
  return glm::quatLookAtLH(dir, up);
}

// Spherical interpolation with the fraction held to [0, 1].
inline engine::Quat SlerpClamped(engine::Quat from, engine::Quat to, float fraction) {
  return glm::normalize(glm::slerp(from, to, std::clamp(fraction, 0.0f, 1.0f)));
}

inline engine::Vec3 LerpClamped(engine::Vec3 from, engine::Vec3 to, float fraction) {
  return from + (to - from) * std::clamp(fraction, 0.0f, 1.0f);
}
