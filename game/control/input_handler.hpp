#pragma once
// InputHandler: the input record of a boat's ship controller. Each physics step it turns the
// touch-control axes (Mobile), the keyboard / gamepad axes (PC) or nothing (AI) into the
// throttle, rudder and thruster values that the boat's engines, rudders and thrusters read.
#include <cstdint>

#include "engine/packages/boat/boat.hpp"

class InputHandler : public engine::ShipInput {
 public:
  enum class ControlType : int32_t { Mobile = 0, PC = 1, AI = 2 };

  float bowThruster = 0.0f;
  float sternThruster = 0.0f;
  float rudder = 0.0f;
  float leftThrottle = 0.0f;
  float rightThrottle = 0.0f;
  float throttle = 0.0f;
  float prevVertical = 0.0f;
  float prevHorizontal = 0.0f;
  float prevBowThruster = 0.0f;
  float prevSternThruster = 0.0f;
  ControlType controlType = ControlType::Mobile;

  // Reads the axes "Vertical", "Horizontal", "BowThruster" and "SternThruster" of the
  // world's input (0 where there is none) and applies the record's control scheme.
  void update(engine::World& world) override;

  float get(engine::HelmValue value) const override;
  void set(engine::HelmValue value, float v) override;

 private:
  struct Axes {
    float vertical, horizontal, bow, stern;
  };
  void UpdateMobile(const Axes& axes);
  void UpdatePC(const Axes& axes);
  void UpdateAI();
};
