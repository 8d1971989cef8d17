#pragma once
// WeaponController: a weapon mount and its launchers. The player's gun mount fires on
// "Fire1", the missile mount on "Fire2" (paid from the battle's missiles); a computer
// turret's mount is fired by its AILook.
#include <cstdint>
#include <string>
#include <vector>

#include "engine/audio/audio.hpp"
#include "engine/core/core.hpp"
#include "engine/packages/weapons/weapons.hpp"

class WeaponController : public engine::Component {
 public:
  std::vector<std::string> TargetTag{"Enemy"};
  std::vector<engine::Handle<engine::weapons::Launcher>> WeaponLists;
  int32_t CurrentWeapon = 0;
  bool ShowCrosshair = false;
  bool HideNoUse = false;
  bool isAIWeapon = false;
  bool isRockectLuncher = false;
  engine::Handle<engine::weapons::Launcher> weaponLauncher;
  // Plays the shot's sound; optional (no audio device, no sound).
  engine::Handle<engine::audio::AudioSource> shotSound;
  // The child of a launcher's object whose particles flash when it fires.
  static constexpr const char* kMuzzleFlash = "MuzzleFlash";

  void awake() override;
  void start() override;
  void update() override;
  // A computer's mount reads no input; its selection changes only in LaunchWeapon(index).
  bool needs_update() const override { return !isAIWeapon; }

  void LaunchWeapon();
  // Selects the launcher and fires it when ready. Turrets ask every aimed frame, mostly
  // while the gun reloads: that answer comes inline.
  void LaunchWeapon(int32_t index) {
    CurrentWeapon = index;
    if (CurrentWeapon != activeWeapon || WeaponLists.size() != activeListSize) ShowSelection();
    if (const auto* launcher = GetCurrentWeapon(); launcher && launcher->ready()) LaunchWeapon();
  }
  void SwitchWeapon();
  engine::weapons::Launcher* GetCurrentWeapon() const {
    if (CurrentWeapon < 0 || size_t(CurrentWeapon) >= WeaponLists.size()) return nullptr;
    return WeaponLists[size_t(CurrentWeapon)].get();
  }
  static void HideWeapon(engine::Object& object, bool show);

 private:
  // Only the selected launcher is active.
  void ShowSelection();
  // The selection whose active flags were last set on the launchers.
  int32_t activeWeapon = -1;
  size_t activeListSize = 0;
};
