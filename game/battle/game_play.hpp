#pragma once
// GamePlay: the battle HUD and end-of-battle controller. Shows health and consumable
// counts, handles pause and the result buttons, and runs the defeat or victory sequence
// once, paying coins and advancing the saved level progress.
#include <cstdint>
#include <string>

#include "engine/core/core.hpp"
#include "engine/ui/ui.hpp"
#include "game/battle/battle_hud.hpp"

class GamePlay : public engine::Component, public BattleHud {
 public:
  using AmmoType = BattleHud::Consumable;

  inline static engine::Handle<GamePlay> Instance;

  engine::Handle<engine::Object> gameoOver_P;
  engine::Handle<engine::Object> gameSuccess_P;
  engine::Handle<engine::Object> pause_P;
  engine::Handle<engine::Object> watchVideoToContinue;
  engine::Handle<engine::Object> ControlCanvas;
  engine::Handle<engine::Object> getMissile;
  engine::Handle<engine::Object> getHealthKit;
  engine::Handle<engine::Object> getAirAttack;
  engine::Handle<engine::ui::Text> countDownTimeText;
  float countDownTime = 5.0f;
  bool isOver = false;
  float temCount = 0.0f;
  engine::Handle<engine::Object> completeTitle;
  engine::Handle<engine::ui::Image> playerHealhImage;
  float maxhealth = 0.0f;
  engine::Handle<engine::ui::Text> missileAmmo;
  engine::Handle<engine::ui::Text> helpCountText;
  engine::Handle<engine::ui::Text> healthCounteText;
  engine::Handle<engine::ui::Text> destroyCount_Text;
  engine::Handle<engine::ui::Text> admiral_Text;
  engine::Handle<engine::ui::Text> ammoCost_Text;
  engine::Handle<engine::ui::Text> total_Text;
  bool isRun = false;
  bool countDownStart = false;
  float temphealth = 0.0f;
  // The listener volume this battle has set (the audio device follows it).
  float audioVolume = 1.0f;

  void start() override;
  void update() override;

  void AmmoCount(AmmoType ammoType);
  void ConsumableSpent(Consumable consumable) override { AmmoCount(consumable); }
  void OfferConsumable(Consumable consumable) override;
  // Sets audioVolume and the audio device's listener volume with it.
  void SetAudioVolume(float volume);
  void gameplayBtnClick(const std::string& name);
  void GetWatchVideoAmmo(int32_t num);
  void GameSuccessFunction();
  void GameOver();
  void CountDownTimeHandler();
  void IsRecoverHealth();

  // The battle's volume: "SoundVolume" muted by the menus' "Sound" switch.
  float BattleVolume() const;
};
