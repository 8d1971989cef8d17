#pragma once
// GamePlay: the battle HUD and end-of-battle controller. Shows health and consumable
// counts, handles pause and the result buttons, and runs the defeat or victory sequence
// once, paying coins and advancing the saved level progress. A boat sunk in battle may be
// revived once for a rewarded video watched during the continue offer.
#include <cstdint>
#include <string>

#include "engine/core/core.hpp"
#include "engine/core/process_resets.hpp"
#include "engine/ui/ui.hpp"
#include "game/battle/battle_ads.hpp"
#include "game/battle/battle_hud.hpp"

class CountDownTimer;
class PlayerRevival;

class GamePlay : public engine::Component, public BattleHud {
 public:
  using AmmoType = BattleHud::Consumable;

  // Seconds from a defeat to the defeat panel when the player does nothing.
  static constexpr float kDefeatDelay = 5.0f;
  static constexpr float kVictoryDelay = 6.0f;

  inline static engine::Handle<GamePlay> Instance;

  engine::Handle<engine::Object> gameoOver_P;
  engine::Handle<engine::Object> gameSuccess_P;
  engine::Handle<engine::Object> pause_P;
  // "Leave the battle?", asked when an advert's call to action would take the player away.
  engine::Handle<engine::Object> leaveBattle_P;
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
  // The defeat panel's title and its line of coins earned, which only cash mode shows.
  engine::Handle<engine::ui::Text> gameOverTitle;
  engine::Handle<engine::ui::Text> cashEarnedText;
  bool isRun = false;
  bool countDownStart = false;
  float temphealth = 0.0f;
  // The listener volume this battle has set (the audio device follows it).
  float audioVolume = 1.0f;
  // The continue offer's watch button, shown only when the defeat can be undone, and its
  // title, which says why when it cannot.
  engine::Handle<engine::Object> watchVideoButton;
  engine::Handle<engine::ui::Text> continueTitle;
  // The level timer: a defeat by the clock cannot be undone by a revive.
  engine::Handle<CountDownTimer> levelTimer;
  // Revives a battle offers: one, so that a defeat still costs something.
  int32_t revivesPerBattle = 1;

  void start() override;
  void update() override;

  void AmmoCount(AmmoType ammoType);
  void ConsumableSpent(Consumable consumable) override { AmmoCount(consumable); }
  void OfferConsumable(Consumable consumable) override;
  // A battle still being fought is paused and the player asked; "Stay" keeps it paused. A
  // decided battle leaves once its result panel is up (the coins paid), at once if it is.
  void AskToLeave(std::function<void()> leave) override;
  bool PausedForAdvert() const override { return pausedForAdvert_; }
  // Sets audioVolume and the audio device's listener volume with it.
  void SetAudioVolume(float volume);
  void gameplayBtnClick(const std::string& name);
  void GetWatchVideoAmmo(int32_t num);
  void GameSuccessFunction();
  void GameOver();
  void CountDownTimeHandler();
  void IsRecoverHealth();
  // "btnWatchVideoToCountinue": plays a rewarded video for a revive, holding the countdown
  // and the pending defeat step until it ends.
  void WatchVideoToContinue();
  // Whether the defeat now shown is the player's boat sinking alone, with a revive left.
  bool CanRevive() const;
  bool VideoPlaying() const { return videoPlaying_; }
  int32_t RevivesUsed() const { return revivesUsed_; }

  // The battle's volume: "SoundVolume" muted by the menus' "Sound" switch.
  float BattleVolume() const;

 private:
  void StartContinueOffer();
  // Offers of more missiles, kits or air strikes are of no use once the battle stops.
  void CloseConsumableOffers();
  void ContinueVideoEnded(RewardedVideoEnd end);
  void ContinueBattle();
  PlayerRevival* SunkPlayerBoat() const;
  // Leaves for the menu at normal speed and with the battle volume back.
  void BackToMenu();

  bool ResultShown() const;
  void Pause();

  std::function<void()> leave_;  // what "Leave" does, while asked
  std::function<void()> leaveOnResult_;
  bool pausedForAdvert_ = false;
  bool reviveOffered_ = false;
  bool videoPlaying_ = false;
  int32_t revivesUsed_ = 0;
};

inline const bool kGamePlayResets = engine::register_process_reset([] { GamePlay::Instance.reset(); });
