// Camera rig following its parent boat from behind, level, with exponential smoothing; it
// frames a focus point (a threat) with the boat when one is near.
#include <algorithm>
#include <cmath>

#include "engine/packages/boat/boat.hpp"

namespace engine {

namespace {
// Turns a level direction about the vertical by degrees (positive towards +X).
Vec3 turned(Vec3 heading, float degrees) {
  const float a = glm::radians(degrees);
  return {heading.x * std::cos(a) + heading.z * std::sin(a), 0.0f, heading.z * std::cos(a) - heading.x * std::sin(a)};
}

// Land is looked for every this many metres along the line of sight.
constexpr float kGroundStep = 2.0f;
// However close the land, the rig stays this share of its way out from the boat.
constexpr float kNearestShare = 0.25f;
}  // namespace

Vec3 CameraFollow::clear_of_ground(Vec3 eye, Vec3 camera) const {
  const float sea = object().parent()->position().y;
  const auto blocked = [&](Vec3 p) {
    const float land = ground_height({p.x, p.z});
    return land > 0.0f && p.y < sea + land + ground_clearance;
  };
  const Vec3 line = camera - eye;
  const int steps = std::max(1, int(glm::length(line) / kGroundStep));
  float share = 1.0f;
  for (int i = 1; i <= steps; ++i)
    if (blocked(eye + line * (float(i) / float(steps)))) {
      share = std::max(kNearestShare, float(i - 1) / float(steps));
      break;
    }
  Vec3 pulled = eye + line * share;
  // Pulled in as far as it may go and still over the land (a boat aground, facing out to sea): rise over it.
  if (const float land = ground_height({pulled.x, pulled.z}); land > 0.0f)
    pulled.y = std::max(pulled.y, sea + land + ground_clearance);
  return pulled;
}

void CameraFollow::late_update() {
  Object* boat = object().parent();
  if (!boat) return;
  Vec3 heading = boat->forward();
  heading.y = 0.0f;
  if (glm::length(heading) < 1e-4f) return;
  heading = glm::normalize(heading);
  const Vec3 target = boat->position();
  const float dt = time().delta_time;

  // How much to frame the focus, and which way it lies off the bow.
  float wanted = 0.0f, wanted_swing = 0.0f;
  Vec3 to_focus{0.0f};
  if (focus) {
    to_focus = *focus - target;
    to_focus.y = 0.0f;
    const float distance = glm::length(to_focus);
    if (distance > 1e-3f && distance < focus_range) {
      wanted = std::clamp(1.25f * (1.0f - distance / focus_range), 0.0f, 1.0f);
      const Vec3 dir = to_focus / distance;
      const float bearing = glm::degrees(std::atan2(dir.x * heading.z - dir.z * heading.x, glm::dot(dir, heading)));
      wanted_swing = std::clamp(bearing, -focus_swing, focus_swing);
    }
  }
  const float ease = placed_ ? 1.0f - std::exp(-framing_speed * dt) : 1.0f;
  framing_ += (wanted - framing_) * ease;
  swing_ += (wanted_swing * (wanted > 0.0f ? 1.0f : 0.0f) - swing_) * ease;

  const Vec3 view = turned(heading, swing_ * framing_ + look_yaw);
  const Vec3 side{view.z, 0.0f, -view.x};
  const float reach = 1.0f + focus_pull_back * framing_;
  const Vec3 desired = target + side * offset.x + Vec3(0.0f, offset.y * reach, 0.0f) + view * (offset.z * reach);
  // Where the easing left the rig: the position shown unless it was only pulled in off the land.
  Vec3 now = glm::distance(object().position(), shown_) < 1e-3f ? eased_ : object().position();
  if (placed_) {
    float blend = 1.0f - std::exp(-follow_speed * dt);
    now += (desired - now) * blend;
  } else {
    now = desired;
    placed_ = true;
  }
  Vec3 aim = target + Vec3(0.0f, look_height, 0.0f);
  // The eased position stays where it would be; only the shown one comes in off the land, so
  // the view goes back out as soon as the land is passed.
  eased_ = now;
  shown_ = ground_height ? clear_of_ground(aim, now) : now;
  object().set_position(shown_);
  // Aim a little towards the focus, so the boat sits low in the frame and the threat shows.
  if (glm::length(to_focus) > 1e-3f) aim += glm::normalize(to_focus) * std::min(glm::length(to_focus), 60.0f) * 0.35f * framing_;
  object().look_at(aim);
}

}  // namespace engine
