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
// Risen over land, the aim rises by this share of the rise, by no more than this slope of the
// way to the boat (about 17 degrees).
constexpr float kLiftedAimShare = 0.6f;
constexpr float kLiftedAimMost = 0.3f;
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

float CameraFollow::height_to_see(Vec3 camera, Vec3 point, float upto, float clearance) const {
  // The rig at height y sees a point of the line at share s from it at y (1 - s) + point.y s;
  // the least y over every sample of the line up to upto.
  const float sea = object().parent()->position().y;
  const Vec2 from{camera.x, camera.z};
  const Vec2 to{point.x, point.z};
  const int steps = std::max(1, int(glm::distance(from, to) * upto / kGroundStep));
  float needed = camera.y;
  for (int i = 0; i <= steps; ++i) {
    const float s = upto * float(i) / float(steps);
    const float land = ground_height(glm::mix(from, to, s));
    if (land > 0.0f) needed = std::max(needed, (sea + land + clearance - s * point.y) / (1.0f - s));
  }
  return needed;
}

float CameraFollow::lift_over_land(Vec3 eye, std::optional<Vec3> seen, Vec3 camera) const {
  // The last stretch to the focus is left out: a gun ashore stands on the ground it is seen over.
  constexpr float kFocusShare = 0.9f;
  constexpr float kFocusClearance = 1.0f;
  float needed = height_to_see(camera, eye, 0.98f, ground_clearance);
  if (seen) needed = std::max(needed, height_to_see(camera, *seen, kFocusShare, kFocusClearance));
  const float across = glm::length(Vec2{camera.x - eye.x, camera.z - eye.z});
  const float highest = eye.y + across * std::tan(glm::radians(max_land_pitch));
  return std::max(0.0f, std::min(needed, highest) - camera.y);
}

float CameraFollow::turn_from_land(Vec3 heading) const {
  // How much of the water off each side of the bow, out to a few hundred metres, is land.
  constexpr float kBearings[] = {15.0f, 30.0f, 45.0f, 60.0f, 75.0f};
  constexpr float kReaches[] = {25.0f, 50.0f, 90.0f, 150.0f};
  const Vec3 at = object().parent()->position();
  float port = 0.0f, starboard = 0.0f;
  for (float bearing : kBearings)
    for (float reach : kReaches) {
      const Vec3 to_port = at + turned(heading, -bearing) * reach;
      const Vec3 to_starboard = at + turned(heading, bearing) * reach;
      port += ground_height({to_port.x, to_port.z}) > 0.0f ? 1.0f : 0.0f;
      starboard += ground_height({to_starboard.x, to_starboard.z}) > 0.0f ? 1.0f : 0.0f;
    }
  const float samples = float(std::size(kBearings) * std::size(kReaches));
  return land_swing * std::clamp((port - starboard) / (0.5f * samples), -1.0f, 1.0f);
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

  if (ground_height) land_turn_ += (turn_from_land(heading) - land_turn_) * ease;
  // The turn from the land turns the view where the rig stands, behind the boat and so over the
  // water it sails: swinging the rig round instead would put it over the beach, looking down on it.
  const Vec3 view = turned(heading, swing_ * framing_ + look_yaw);
  const Vec3 side{view.z, 0.0f, -view.x};
  const float reach = 1.0f + focus_pull_back * framing_;
  const Vec3 desired = target + side * offset.x + Vec3(0.0f, offset.y * reach, 0.0f) + view * (offset.z * reach);
  // Where the easing left the rig: the position shown unless it was only pulled in off the land.
  Vec3 now = glm::distance(object().position(), shown_) < 1e-3f ? eased_ : object().position();
  const bool was_placed = placed_;
  if (placed_) {
    float blend = 1.0f - std::exp(-follow_speed * dt);
    now += (desired - now) * blend;
  } else {
    now = desired;
    placed_ = true;
  }
  Vec3 aim = target + Vec3(0.0f, look_height, 0.0f);
  // The eased position stays where it would be; only the shown one rises over the land or
  // comes in off it, so the view goes back as soon as the land is passed.
  eased_ = now;
  shown_ = now;
  if (ground_height) {
    // Rise over the land, quickly as it comes and slowly once it is passed; what the rise
    // has not yet cleared, the pull-in does.
    std::optional<Vec3> seen;
    if (framing_ > 0.05f && focus) seen = *focus + Vec3(0.0f, look_height, 0.0f);
    const float wanted_lift = lift_over_land(aim, seen, now);
    const float speed = wanted_lift > lift_ ? land_rise_speed : land_fall_speed;
    lift_ += (wanted_lift - lift_) * (was_placed ? 1.0f - std::exp(-speed * dt) : 1.0f);
    shown_ = clear_of_ground(aim, now + Vec3(0.0f, lift_, 0.0f));
  }
  object().set_position(shown_);
  // Aim a little towards the focus, so the boat sits low in the frame and the threat shows; a
  // focus abeam or astern draws no aim, which would tip the view down onto the water by the rig.
  if (glm::length(to_focus) > 1e-3f) {
    const Vec3 toward = glm::normalize(to_focus);
    const float ahead = std::clamp(2.0f * glm::dot(toward, view), 0.0f, 1.0f);
    aim += toward * std::min(glm::length(to_focus), 60.0f) * 0.35f * framing_ * ahead;
  }
  // Risen over the land, the view lifts its aim by part of the rise, so it looks out over the sea
  // beyond the boat rather than down on the land under the rig; the boat stays inside the frame.
  const Vec3 look = aim - shown_;
  const Vec3 level = turned({look.x, 0.0f, look.z}, land_turn_);
  const float raise = std::min(lift_ * kLiftedAimShare, glm::length(level) * kLiftedAimMost);
  object().look_at(shown_ + Vec3(level.x, look.y + raise, level.z));
}

}  // namespace engine
