#pragma once
// Vector types of the engine: Y up, +Z forward, +X right; angles in degrees at the edges.
#include <glm/glm.hpp>
#include <glm/gtc/matrix_transform.hpp>
#include <glm/gtc/quaternion.hpp>

namespace engine {

using Vec2 = glm::vec2;
using Vec3 = glm::vec3;
using Vec4 = glm::vec4;
using Quat = glm::quat;
using Mat4 = glm::mat4;

inline const Quat kIdentityRotation{1.0f, 0.0f, 0.0f, 0.0f};

// Rotation from Euler angles in degrees (pitch about X, yaw about Y, roll about Z).
inline Quat euler_degrees(float x, float y, float z) { return Quat(glm::radians(Vec3{x, y, z})); }

}  // namespace engine
