/*
 * Turns button presses into single shots of the selected launcher and keeps the launchers' active
 * flags in step with the selection. awake collects the launchers below the mount, start hands them
 * their settings, and from then on update polls the input. Both buttons end in LaunchWeapon(),
 * which adds the flash and the sound. CurrentWeapon is public, so update compares it with the
 * selection last shown.
 */
#include "game/combat/weapons/weapon_controller.hpp"

#include "engine/audio/audio.hpp"
#include "engine/input/input.hpp"
#include "engine/render/render.hpp"
#include "game/battle/battle_consumables.hpp"
#include "game/battle/battle_hud.hpp"
#include "game/state/global_constant.hpp"

namespace {

bool battle_decided() { return GlobalConstant::isGameOver || GlobalConstant::isGameSuccess; }

bool went_down(const engine::World& world, std::string_view button) {
  const auto* input = world.service<engine::Input>();
  // Without an input service no button counts as pressed.
  return input && input->button_down(button);
}

}  // namespace

void WeaponController::awake() {
  auto found = object().get_components_in_children<engine::weapons::Launcher>(true);
  // With no launcher below the mount, a list filled in elsewhere stays as it is.
  if (found.empty()) return;
  WeaponLists.clear();
  for (auto* launcher : found) {
    launcher->target_tags = TargetTag;
    WeaponLists.emplace_back(launcher);
  }
}

void WeaponController::start() {
  for (auto& launcher : WeaponLists)
    if (launcher) {
      // Covers launchers that awake did not collect and a TargetTag changed since then.
      launcher->target_tags = TargetTag;
      launcher->show_crosshair = ShowCrosshair;
    }
  ShowSelection();
}

void WeaponController::update() {
  // One press is one shot request; holding the button does not repeat.
  if (!isAIWeapon && !isRockectLuncher && went_down(world(), "Fire1") && !battle_decided()) LaunchWeapon();

  if (!isAIWeapon && isRockectLuncher && went_down(world(), "Fire2") && !battle_decided()) {
    if (MissilesAvailable() < 1) {
      if (BattleHud* hud = BattleHud::Current()) hud->OfferConsumable(BattleHud::Consumable::Missile);
    } else {
      weaponLauncher = GetCurrentWeapon();
      // A press while the rack reloads costs nothing.
      if (weaponLauncher && weaponLauncher->ready() && SpendMissile()) {
        if (BattleHud* hud = BattleHud::Current()) hud->ConsumableSpent(BattleHud::Consumable::Missile);
        LaunchWeapon();
      }
    }
  }

  // The flags change only when the selection does.
  if (CurrentWeapon != activeWeapon || WeaponLists.size() != activeListSize) ShowSelection();
}

void WeaponController::ShowSelection() {
  // An index outside the list matches no launcher and leaves them all inactive.
  activeWeapon = CurrentWeapon;
  activeListSize = WeaponLists.size();
  for (size_t i = 0; i < WeaponLists.size(); ++i)
    if (auto* launcher = WeaponLists[i].get()) launcher->active = int32_t(i) == CurrentWeapon;
}

void WeaponController::LaunchWeapon() {
  auto* launcher = GetCurrentWeapon();
  // shoot() can refuse, and a refused shot must not flash or sound.
  if (!launcher || !launcher->shoot()) return;
  // Re-activation replays the flash of a barrel that fired moments ago.
  if (engine::Object* flash = launcher->object().find_child(kMuzzleFlash)) {
    flash->set_active(false);
    flash->set_active(true);
  }
  if (shotSound) shotSound->play_one_shot(shotSound->clip);
}

void WeaponController::SwitchWeapon() {
  CurrentWeapon += 1;
  // The cast makes a negative index huge, so it wraps to 0 too. With three launchers, 2 steps to 3
  // and becomes 0.
  if (size_t(CurrentWeapon) >= WeaponLists.size()) CurrentWeapon = 0;
  for (size_t i = 0; i < WeaponLists.size(); ++i) {
    auto* launcher = WeaponLists[i].get();
    if (!launcher) continue;
    bool selected = int32_t(i) == CurrentWeapon;
    // Without HideNoUse the meshes are left alone and only the active flags move.
    if (HideNoUse) HideWeapon(launcher->object(), selected);
    launcher->active = selected;
  }
}

void WeaponController::HideWeapon(engine::Object& object, bool show) {
  for (auto* renderer : object.get_components_in_children<engine::render::MeshRenderer>(true))
    renderer->set_enabled(show);
}
