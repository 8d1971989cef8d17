/*
 * Lowers and tilts a dead hull along a path measured from the pose that Begin() saved. update()
 * advances the clock and passes Progress() to Pose(), which computes the whole pose afresh, so no
 * error builds up from frame to frame. Reset() needs a Begin() before it and otherwise does
 * nothing.
 */
#include "game/combat/unit_health/sinking_motion.hpp"

#include <algorithm>

#include "engine/physics/physics.hpp"

void SinkingMotion::Begin() {
  // A second call would save a half-sunk pose as the start and spoil Reset().
  if (sinking_) return;
  sinking_ = true;
  elapsed_ = 0.0f;
  start_position_ = object().position();
  start_rotation_ = object().rotation();
  if (auto* body = object().get_component<engine::RigidBody>()) {
    had_body_ = true;
    was_kinematic_ = body->is_kinematic;
    body->set_velocity({0.0f, 0.0f, 0.0f});
    body->set_angular_velocity({0.0f, 0.0f, 0.0f});
    body->is_kinematic = true;
  }
}

void SinkingMotion::Reset() {
  if (!sinking_) return;
  sinking_ = false;
  elapsed_ = 0.0f;
  object().set_position(start_position_);
  object().set_rotation(start_rotation_);
  if (auto* body = object().get_component<engine::RigidBody>(); body && had_body_) {
    body->is_kinematic = was_kinematic_;
    body->set_velocity({0.0f, 0.0f, 0.0f});
    body->set_angular_velocity({0.0f, 0.0f, 0.0f});
  }
}

float SinkingMotion::Progress() const {
  if (!sinking_) return 0.0f;
  return seconds > 0.0f ? std::clamp(elapsed_ / seconds, 0.0f, 1.0f) : 1.0f;
}

void SinkingMotion::update() {
  // The step that reaches 1 still sets the final pose; after that the hull is left alone.
  if (!sinking_ || Progress() >= 1.0f) return;
  elapsed_ += time().delta_time;
  Pose(Progress());
}

void SinkingMotion::Pose(float t) {
  // The hull lists at once and goes down slowly at first, then faster as it fills.
  const float list = 1.0f - (1.0f - t) * (1.0f - t);
  // Halfway, list is 0.75 and down is 0.25: with the default values the hull has rolled 21
  // degrees, raised its bow 7.5 and sunk 3 m.
  const float down = t * t;
  const engine::Quat roll = glm::angleAxis(glm::radians(rollDegrees * list), engine::Vec3{0.0f, 0.0f, 1.0f});
  const engine::Quat pitch = glm::angleAxis(glm::radians(-pitchDegrees * list), engine::Vec3{1.0f, 0.0f, 0.0f});
  object().set_position(start_position_ - engine::Vec3{0.0f, depth * down, 0.0f});
  // Multiplied on the right, the tilts turn about the hull's own axes whatever its heading, while
  // the descent above follows the world's vertical.
  object().set_rotation(start_rotation_ * roll * pitch);
}
