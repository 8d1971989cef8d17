#pragma once
// WaterMove: scrolls the sea's texture with game time, at two speeds on its two axes.
#include <memory>

#include "engine/core/core.hpp"
#include "engine/render/render.hpp"

class WaterMove : public engine::Component {
 public:
  float scrollSpeed = 0.9f;
  float scrollSpeed2 = 0.9f;
  float offset = 0.0f;
  float offset2 = 0.0f;
  std::shared_ptr<engine::render::Material> material;

  void fixed_update() override;
};
