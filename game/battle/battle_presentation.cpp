/*
 * Builds a battle's minimap, touch controls and music, and keeps them in step with the battle's
 * state. AddBattlePresentation creates the parts and hands their handles to small components; from
 * then on BattleMinimap follows the current player, and HudPartsWhilePlaying compares the HUD and
 * the game-over flag with what is shown on each late update, changing only what differs.
 */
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

void HudPartsWhilePlaying::late_update() {
  // A sunk boat cannot be steered, and a lost battle's panels want the screen to themselves;
  // a video that revives the boat brings it all back.
  const bool lost = GlobalConstant::isGameOver;
  const bool playing = hudControls && hudControls->active_in_hierarchy() && !lost;
  for (const auto* part : {&touchControls, &minimap})
    if (*part && (*part)->active_self() != playing) (*part)->set_active(playing);
  // The overlay hider works in reverse: enabled means hidden, so equal values mean it is out of
  // step with play.
  if (unitOverlaysHidden && unitOverlaysHidden->enabled() == playing) unitOverlaysHidden->set_enabled(!playing);
  // Acts only when the lost state flips, so the list of hidden parts is gathered once per loss and
  // restored once on revival.
  if (lost != partsHidden_) hide_control_canvas_parts(lost);
}

void HudPartsWhilePlaying::hide_control_canvas_parts(bool hide) {
  partsHidden_ = hide;
  if (!hide) {
    for (const auto& part : hiddenParts_)
      if (part) part->set_active(true);
    hiddenParts_.clear();
    return;
  }
  if (!hudControls) return;
  // Only parts that are active now are remembered, so a revival does not switch on ones that were
  // already off. The level clock stays as it is.
  for (engine::Object* part : hudControls->children())
    if (part->active_self() && part != levelClock.get()) {
      hiddenParts_.emplace_back(part);
      part->set_active(false);
    }
}

void PlayWhenActivated::on_enable() {
  if (auto* source = object().get_component<engine::audio::AudioSource>()) source->play();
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
    touch.steer_sensitivity = std::clamp(
        prefs->get_float(pref_keys::ControlSensitivity, pref_keys::kControlSensitivityDefault),
        pref_keys::kControlSensitivityMin, pref_keys::kControlSensitivityMax);
    touch.stick_dead_zone = std::clamp(prefs->get_float(pref_keys::StickDeadZone, pref_keys::kStickDeadZoneDefault),
                                       0.0f, pref_keys::kStickDeadZoneMax);
  }
  auto& follow = canvas.add_component<HudPartsWhilePlaying>();
  follow.touchControls = touch.object();
  follow.hudControls = canvas.find_child("controlCanvas");
  // The clock is looked up under the controls, the same children that a loss goes through.
  if (follow.hudControls) follow.levelClock = follow.hudControls->find_child("TimerText");
  follow.minimap = map;
  follow.unitOverlaysHidden = canvas.add_component<engine::render::UnitOverlaysHidden>();
  // Run once by hand, so the parts match the HUD's state without waiting for the next late update.
  follow.late_update();

  if (auto* mixer = world.service<engine::audio::Audio>()) {
    auto& music = bgSound.add_component<engine::audio::AudioSource>();
    music.clip = mixer->clip(kMusicClip);
    music.loop = true;
    music.volume = kMusicVolume;
    music.bus = engine::audio::Bus::Music;
    // Added after the source is set up, since it looks for that source on its own object whenever
    // it is enabled.
    bgSound.add_component<PlayWhenActivated>();
  }
}
