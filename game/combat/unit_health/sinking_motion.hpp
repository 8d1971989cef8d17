#pragma once
// SinkingMotion: a dead hull going down. Begin() lists it over, lifts its bow and lowers it
// `depth` metres over `seconds` as a kinematic motion (wrecks without buoyancy go down the
// same in a window and headless); Reset() puts the hull back as it was when the sinking
// began and hands it back to the physics, for a boat that is brought back.
#include "engine/core/core.hpp"

class SinkingMotion : public engine::Component {
 public:
  float depth = 12.0f;
  float rollDegrees = 28.0f;
  float pitchDegrees = 10.0f;  // bow up
  float seconds = 5.0f;

  void Begin();
  void Reset();
  bool Sinking() const { return sinking_; }
  // 0 at the start of the sinking, 1 when it is under.
  float Progress() const;

  void update() override;

 private:
  void Pose(float progress);

  bool sinking_ = false;
  float elapsed_ = 0.0f;
  engine::Vec3 start_position_{0.0f};
  engine::Quat start_rotation_ = engine::kIdentityRotation;
  bool was_kinematic_ = false;
  bool had_body_ = false;
};
