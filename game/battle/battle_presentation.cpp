#include "game/battle/battle_presentation.hpp"

#include "engine/audio/audio.hpp"
#include "engine/input/input.hpp"
#include "engine/platform/prefs.hpp"
#include "engine/render/render.hpp"
#include "game/battle/level_handler.hpp"
#include "game/state/global_constant.hpp"
#include "game/state/pref_keys.hpp"

namespace {
constexpr const char* kMusicClip = "music_loop";
constexpr float kMusicVolume = 0.6f;
// Far enough to show a level's targets while the boat closes in on them.
constexpr float kMinimapRange = 900.0f;
}  // namespace

void BattleMinimap::update() {
  if (!minimap || !LevelHandler::Instance) return;
  engine::Object* player = LevelHandler::Instance->currentPlayer.get();
  if (player && minimap->center.get() != player) minimap->center = player;
}

void TouchControlsWithHud::late_update() {
  if (!touchControls) return;
  // A sunk boat cannot be steered: its controls stay off under the continue offer and the
  // defeat panel, and come back if a video revives it.
  const bool shown = hudControls && hudControls->active_in_hierarchy() && !GlobalConstant::isGameOver;
  if (touchControls->active_self() != shown) touchControls->set_active(shown);
  for (const auto& label : buttonLabels)
    if (label && label->active_self() != shown) label->set_active(shown);
}

void PlayWhenActivated::on_enable() {
  if (auto* source = object().get_component<engine::audio::AudioSource>()) source->Play();
}

void AddBattlePresentation(engine::World& world, engine::Object& canvas, engine::Object& bgSound) {
  engine::Object& map = world.create("Minimap");
  auto& minimap = map.add_component<engine::render::MinimapController>();
  minimap.range = kMinimapRange;
  map.add_component<BattleMinimap>().minimap = minimap;

  const auto* prefs = world.service<engine::Prefs>();
  const int controls = prefs ? prefs->get_int(pref_keys::Controls, 0) : 0;
  engine::TouchControls& touch = engine::install_touch_controls(world, engine::control_scheme_from_setting(controls));
  if (prefs) {
    touch.steer_sensitivity =
        std::clamp(prefs->get_float(pref_keys::ControlSensitivity, pref_keys::kControlSensitivityDefault),
                   pref_keys::kControlSensitivityMin, pref_keys::kControlSensitivityMax);
    touch.stick_dead_zone = std::clamp(prefs->get_float(pref_keys::StickDeadZone, pref_keys::kStickDeadZoneDefault), 0.0f,
                                       pref_keys::kStickDeadZoneMax);
  }
  auto& follow = canvas.add_component<TouchControlsWithHud>();
  follow.touchControls = touch.object();
  follow.hudControls = canvas.find_child("controlCanvas");
  for (const char* count : {"controlCanvas/missileCount", "controlCanvas/healthKitCount", "controlCanvas/helpCount"})
    if (engine::Object* label = canvas.find_child(count)) follow.buttonLabels.emplace_back(label);
  follow.late_update();

  if (auto* mixer = world.service<engine::audio::Audio>()) {
    auto& music = bgSound.add_component<engine::audio::AudioSource>();
    music.clip = mixer->clip(kMusicClip);
    music.loop = true;
    music.volume = kMusicVolume;
    bgSound.add_component<PlayWhenActivated>();
  }
}
