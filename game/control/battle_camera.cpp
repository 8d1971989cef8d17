#include "game/control/battle_camera.hpp"

#include <algorithm>
#include <cmath>

#include "engine/audio/audio.hpp"
#include "engine/input/input.hpp"
#include "engine/packages/boat/boat.hpp"
#include "engine/packages/weapons/weapons.hpp"
#include "engine/render/render.hpp"
#include "game/combat/setup/islands.hpp"
#include "game/combat/weapons/target_tags.hpp"

void BattleCamera::start() {
  const engine::Object* node = world().find_path(kIslandsNode);
  const auto* land = node ? node->get_component<IslandLand>() : nullptr;
  if (land && !land->islands.empty())
    land_ = [islands = land->islands](engine::Vec2 point) { return IslandGround(islands, point); };
}

namespace {
// Frames are drawn unless the headless renderer, which draws nothing, stands in (a world with
// no renderer, as in a test, counts as drawn).
bool FramesDrawn(const engine::World& world) {
  return !dynamic_cast<const engine::render::NullRenderer*>(world.service<engine::render::Renderer>());
}
}  // namespace

void BattleCamera::update() {
  auto* follow = object().get_component<engine::CameraFollow>();
  const engine::Object* boat = object().parent();
  if (!follow || !boat) return;
  // The land is handed over (or taken back) only when drawing starts or stops.
  if (const bool wanted = land_ && FramesDrawn(world()); wanted != bool(follow->ground_height))
    follow->ground_height = wanted ? land_ : nullptr;

  // Sounds of the battle are heard from the camera.
  if (auto* audio = world().service<engine::audio::Audio>(); audio && !object().children().empty()) {
    const engine::Object& camera = *object().children().front();
    audio->set_listener(camera.position(), camera.forward());
  }

  follow->focus.reset();
  if (auto* finder = world().service<engine::weapons::TargetFinder>())
    if (const engine::Object* threat = finder->nearest(target_tags::kEnemyId, boat->position(), threatRange))
      follow->focus = threat->position();

  // Look-around: a drag that started on open water, not on the HUD or the touch controls.
  const auto* pointers = world().service<engine::Pointers>();
  const engine::Finger* finger = pointers && has_drag_ ? pointers->finger(dragging_) : nullptr;
  if (finger && finger->ended) finger = nullptr;
  if (!finger && pointers) {
    has_drag_ = false;
    for (const auto& f : pointers->fingers())
      if (f.began && !pointers->is_over_interface(world(), f)) {
        dragging_ = f.id;
        has_drag_ = true;
        finger = &f;
      }
  }
  const auto* input = world().service<engine::Input>();
  const float stick = input ? std::clamp(input->axis(engine::kCameraLookAxis), -1.0f, 1.0f) : 0.0f;
  const float dt = time().delta_time;
  if (finger) {
    follow->look_yaw = std::clamp(follow->look_yaw + finger->delta.x * dragDegreesPerPixel, -maxLookDegrees,
                                  maxLookDegrees);
  } else if (stick != 0.0f) {
    // The stick points the view: full right looks maxLookDegrees to starboard.
    has_drag_ = false;
    follow->look_yaw += (stick * maxLookDegrees - follow->look_yaw) * (1.0f - std::exp(-stickSpeed * dt));
  } else {
    has_drag_ = false;
    follow->look_yaw *= std::exp(-returnSpeed * dt);
  }
}
