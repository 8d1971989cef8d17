#pragma once
// RangeController: a ring of range markers that shows detected_color while an enemy is
// inside its trigger volume and normal_Color once anything leaves it.
#include <vector>

#include "engine/core/core.hpp"
#include "engine/render/render.hpp"

class RangeController : public engine::Component {
 public:
  engine::Vec4 normal_Color{1.0f, 1.0f, 1.0f, 1.0f};
  engine::Vec4 detected_color{1.0f, 0.0f, 0.0f, 1.0f};
  std::vector<engine::Handle<engine::render::MeshRenderer>> detecting_Sprite;

  void on_trigger_enter(engine::Object& other) override;
  void on_trigger_exit(engine::Object& other) override;

 private:
  void paint(engine::Vec4 color);
};
