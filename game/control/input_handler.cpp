/*
 * Turns each step's axis readings into helm values: update reads four axes, then one of three
 * control schemes writes the fields that get and set reach by HelmValue. Mobile and AI keep the
 * throttle within 0 to 1, while PC lets it go down to -1. Values stored through set stay as given
 * until an update overwrites, zeroes or clamps them.
 */
#include "game/control/input_handler.hpp"

#include <algorithm>

#include "engine/input/input.hpp"

namespace {
// Pulling back on the touch stick lowers the cruise throttle by this much per physics step.
constexpr float kThrottlePullBack = 0.01f;
}  // namespace

void InputHandler::update(engine::World& world) {
  const engine::Input* input = world.service<engine::Input>();
  // Without an input service every axis reads 0, which the PC scheme treats like a released stick.
  auto axis = [input](const char* name) { return input ? input->axis(name) : 0.0f; };
  const Axes axes{axis("Vertical"), axis("Horizontal"), axis("BowThruster"), axis("SternThruster")};
  switch (controlType) {
    case ControlType::Mobile: UpdateMobile(axes); break;
    case ControlType::PC: UpdatePC(axes); break;
    case ControlType::AI: UpdateAI(); break;
  }
}

// Pushing sets the throttle directly, so 0.3 on the stick takes it from 0.5 to 0.3 at once.
// Pulling back by any amount takes off one fixed step, so 0.5 needs about 50 steps to reach 0. At
// exactly 1 a lighter push changes nothing until the stick is pulled back.
void InputHandler::UpdateMobile(const Axes& axes) {
  // Cruise control: the throttle holds when the stick is released.
  if (throttle < 1.0f && axes.vertical > 0.0f)
    throttle = axes.vertical;
  else if (axes.vertical < 0.0f)
    throttle -= kThrottlePullBack;
  rudder = axes.horizontal;
  bowThruster = axes.bow;
  sternThruster = axes.stern;
  throttle = std::clamp(throttle, 0.0f, 1.0f);
}

void InputHandler::UpdatePC(const Axes& axes) {
  // Each value is written only in the step its axis changes.
  if (axes.vertical != prevVertical) throttle = axes.vertical;
  if (axes.horizontal != prevHorizontal) {
    engine::log_info("Horizental");
    rudder = axes.horizontal;
  }
  if (axes.bow != prevBowThruster) {
    engine::log_info("BowThruster");
    bowThruster = axes.bow;
  }
  if (axes.stern != prevSternThruster) {
    engine::log_info("SternThruster");
    sternThruster = axes.stern;
  }
  // Stored after the comparisons; earlier, no axis would ever seem to change.
  prevVertical = axes.vertical;
  prevHorizontal = axes.horizontal;
  prevBowThruster = axes.bow;
  prevSternThruster = axes.stern;
  // The left and right throttles have no axis here; clamping them bounds what set stored.
  for (float* value : {&throttle, &leftThrottle, &rightThrottle, &bowThruster, &sternThruster, &rudder})
    *value = std::clamp(*value, -1.0f, 1.0f);
}

// Only the throttles given through set outlast this step; a rudder or thruster value set before it
// is zeroed.
void InputHandler::UpdateAI() {
  bowThruster = 0.0f;
  sternThruster = 0.0f;
  rudder = 0.0f;
  throttle = std::clamp(throttle, 0.0f, 1.0f);
}

float InputHandler::get(engine::HelmValue value) const {
  switch (value) {
    case engine::HelmValue::Throttle: return throttle;
    case engine::HelmValue::LeftThrottle: return leftThrottle;
    case engine::HelmValue::RightThrottle: return rightThrottle;
    case engine::HelmValue::Rudder: return rudder;
    case engine::HelmValue::BowThruster: return bowThruster;
    case engine::HelmValue::SternThruster: return sternThruster;
  }
  return 0.0f;
}

void InputHandler::set(engine::HelmValue value, float v) {
  switch (value) {
    case engine::HelmValue::Throttle: throttle = v; break;
    case engine::HelmValue::LeftThrottle: leftThrottle = v; break;
    case engine::HelmValue::RightThrottle: rightThrottle = v; break;
    case engine::HelmValue::Rudder: rudder = v; break;
    case engine::HelmValue::BowThruster: bowThruster = v; break;
    case engine::HelmValue::SternThruster: sternThruster = v; break;
  }
}
