#include "game/menu/menu_sea_view.hpp"

#include <algorithm>
#include <cmath>

#include "engine/render/render.hpp"
#include "engine/ui/ui.hpp"

namespace {
constexpr float kDegrees = 3.14159265f / 180.0f;
constexpr float kBoatScreenX = -0.6f;         // where the boat sits across the screen, -1 left edge to 1 right
constexpr float kBoatScreenHalfWidth = 0.2f;  // its half length seen broadside, as a share of the half width
constexpr int kOverStage = 1;                 // camera depth over the stage camera's 0
}  // namespace

void MenuSeaView::late_update() {
  auto* camera = object().get_component<engine::render::Camera>();
  engine::Object* boat = anchoredBoat.get();
  if (!camera || !boat) return;
  const bool stage_open = stagePanel && stagePanel->active_in_hierarchy();
  camera->depth = stage_open ? -kOverStage : kOverStage;
  if (stage_open) return;
  if (const bool shown = boatPanel && boatPanel->active_in_hierarchy(); boat->active_self() != shown)
    boat->set_active(shown);

  const float t = float(time().unscaled_time);
  heading_ = std::fmod(heading_ + degreesPerSecond * time().unscaled_delta_time, 360.0f);
  // At anchor: a slow heave, roll and pitch on the swell.
  const engine::Vec3 anchor{boat->position().x, 0.0f, boat->position().z};
  boat->set_position(anchor + engine::Vec3{0.0f, 0.12f * std::sin(t * 0.8f), 0.0f});
  boat->set_rotation(engine::euler_degrees(1.2f * std::sin(t * 0.6f + 1.0f), 35.0f, 2.2f * std::sin(t * 0.9f)));

  const engine::Vec2 window = engine::ui::window_size(world());
  const float aspect = window.y > 0.0f ? window.x / window.y : 16.0f / 9.0f;
  const float half_width = std::tan(camera->field_of_view * 0.5f * kDegrees) * aspect;  // tan of half the width
  const float distance = boatRadius / (kBoatScreenHalfWidth * half_width);
  const float a = heading_ * kDegrees;
  const engine::Vec3 eye = anchor +
                           engine::Vec3{std::sin(a) * distance, 0.22f * distance + 2.0f, std::cos(a) * distance};
  object().set_position(eye);
  // Looking past the boat to its right puts the boat left of the middle.
  const engine::Vec3 to_boat = anchor + engine::Vec3{0.0f, 1.5f, 0.0f} - eye;
  const float turn = std::atan(-kBoatScreenX * half_width);
  const float c = std::cos(turn), s = std::sin(turn);
  const engine::Vec3 look{to_boat.x * c + to_boat.z * s, to_boat.y, -to_boat.x * s + to_boat.z * c};
  object().look_at(eye + look);
}
