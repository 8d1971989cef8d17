#pragma once
// FlyInLook: an air-strike aircraft seen arriving and leaving. Its renderers are drawn far
// behind and above its path at first, easing down onto it over `inSeconds`, and climb away
// ahead over the last `outSeconds` of its `lifetime`. Presentation only: the aircraft and its
// guns keep the straight path the rules give them.
#include <vector>

#include "engine/core/core.hpp"
#include "engine/render/render.hpp"

class FlyInLook : public engine::Component {
 public:
  float lifetime = 10.0f;
  float inSeconds = 2.5f;
  float outSeconds = 2.5f;
  float distance = 160.0f;  // metres behind the path where it comes from
  float height = 70.0f;     // metres above the path where it comes from and goes to
  // Drawn displaced; empty: every renderer of the aircraft and its parts, found at start.
  std::vector<engine::Handle<engine::render::MeshRenderer>> renderers;

  // Where the look is drawn from the aircraft's place `age` seconds after it appeared, for an
  // aircraft heading along `forward`.
  engine::Vec3 Offset(float age, engine::Vec3 forward) const;

  void start() override;
  void update() override;

 private:
  float age_ = 0.0f;
};
