// GamePlay: the battle HUD's rules: consumables and their offers, buttons, pause, results and the
// continue offer after a sunk boat.
//
// [SECTION] Helpers                   the outcome line, small setters
// [SECTION] Frame                     volume, start, update
// [SECTION] Consumables and buttons   ammo counts, offers, the HUD's buttons, pause, leaving
// [SECTION] Results                   success, game over, back to the menu, the count-down
// [SECTION] Continue offer            revival of a sunk boat after a video
#include "game/battle/game_play.hpp"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <utility>

#include "engine/audio/audio.hpp"
#include "engine/platform/prefs.hpp"
#include "game/battle/battle_consumables.hpp"
#include "game/battle/count_down_timer.hpp"
#include "game/battle/level_handler.hpp"
#include "game/battle/player_revival.hpp"
#include "game/battle/target_kill_manager.hpp"
#include "game/state/coins.hpp"
#include "game/state/game_data.hpp"
#include "game/state/global_constant.hpp"
#include "game/state/modes.hpp"
#include "game/state/pref_keys.hpp"
#include "game/state/progress_warning.hpp"
#include "game/state/stored_values.hpp"

// ---------------------------------------------------------------------------------------
// [SECTION] Helpers

namespace {
constexpr int32_t kVictoryBaseReward = 1000;

// One line per battle outcome, with the seconds fought since the briefing ended: what play
// checks and balance runs read from the log.
void log_outcome(const char* outcome, double now) {
  const LevelHandler* level = LevelHandler::Instance.get();
  const double fought = level && level->battleBeganAt >= 0.0 ? now - level->battleBeganAt : 0.0;
  char line[64];
  std::snprintf(line, sizeof line, "Battle %s after %.1f s", outcome, fought);
  engine::log_info(line);
}

void set_active(const engine::Handle<engine::Object>& object, bool active) {
  if (object) object->set_active(active);
}
void set_text(const engine::Handle<engine::ui::Text>& label, int32_t value) {
  if (label) label->text = std::to_string(value);
}
}  // namespace

// ---------------------------------------------------------------------------------------
// [SECTION] Frame

float GamePlay::BattleVolume() const {
  const engine::Prefs* prefs = world().service<engine::Prefs>();
  if (!prefs) return pref_keys::kSoundVolumeDefault;
  // The menus write "Sound" = 1 on first start; a battle entered before that plays with sound.
  const int32_t sound_on = prefs->get_int(pref_keys::Sound, 1) != 0 ? 1 : 0;
  return prefs->get_float(pref_keys::SoundVolume, pref_keys::kSoundVolumeDefault) * float(sound_on);
}

void GamePlay::SetAudioVolume(float volume) {
  audioVolume = volume;
  if (auto* audio = world().service<engine::audio::Audio>()) audio->set_listener_volume(audioVolume);
}

void GamePlay::start() {
  if (!Instance) Instance = this;
  RequestBanner(world());
  GlobalConstant::isGameOver = false;
  GlobalConstant::isGameSuccess = false;
  temCount = countDownTime;
  temphealth = maxhealth = GlobalConstant::currentHealth;
  if (playerHealhImage) playerHealhImage->set_fill_amount(1.0f);
  AmmoCount(AmmoType::Missile);
  AmmoCount(AmmoType::Health);
  AmmoCount(AmmoType::Help);
  SetAudioVolume(BattleVolume());
}

void GamePlay::update() {
  if (GlobalConstant::currentHealth != temphealth) {
    temphealth = GlobalConstant::currentHealth;
    if (playerHealhImage && maxhealth != 0.0f)
      playerHealhImage->set_fill_amount(GlobalConstant::currentHealth / maxhealth);
  }
  // Defeat is tested first; whichever sequence starts excludes the other.
  if (GlobalConstant::isGameOver && !isRun) {
    isRun = true;
    log_outcome("lost", time().time);
    CloseConsumableOffers();
    StartContinueOffer();
    invoke("GameOver", kDefeatDelay, &GamePlay::GameOver);
    DestroyBanner(world());
  }
  if (GlobalConstant::isGameSuccess && !isRun && !GlobalConstant::isGameOver) {
    isRun = true;
    log_outcome("won", time().time);
    CloseConsumableOffers();
    set_active(completeTitle, true);
    invoke("GameSuccessFunction", kVictoryDelay, &GamePlay::GameSuccessFunction);
    set_active(ControlCanvas, false);
    DestroyBanner(world());
  }
  if (leaveOnResult_ && ResultShown()) std::exchange(leaveOnResult_, nullptr)();
  if (countDownStart) {
    if (temCount >= 0.0f) CountDownTimeHandler();
    if (temCount <= 0.0f) {
      // The countdown and the delayed step end together; whichever comes first shows the
      // panel and pays, once.
      cancel_invoke("GameOver");
      GameOver();
    }
  }
}

// ---------------------------------------------------------------------------------------
// [SECTION] Consumables and buttons

void GamePlay::AmmoCount(AmmoType ammoType) {
  switch (ammoType) {
    // Allotment left plus stored: what the next presses can actually use.
    case AmmoType::Missile: set_text(missileAmmo, MissilesAvailable()); break;
    case AmmoType::Help: set_text(helpCountText, AirStrikesAvailable()); break;
    case AmmoType::Health: set_text(healthCounteText, RepairKitsAvailable()); break;
  }
}

void GamePlay::OfferConsumable(Consumable consumable) {
  switch (consumable) {
    case Consumable::Missile: set_active(getMissile, true); break;
    case Consumable::Help: set_active(getAirAttack, true); break;
    case Consumable::Health: set_active(getHealthKit, true); break;
  }
}

void GamePlay::CloseConsumableOffers() {
  for (const auto* offer : {&getMissile, &getAirAttack, &getHealthKit}) set_active(*offer, false);
}

BattleHud* BattleHud::Current() { return GamePlay::Instance.get(); }

void GamePlay::gameplayBtnClick(const std::string& name) {
  if (name == "btnPause") {
    pausedForAdvert_ = false;
    Pause();
  } else if (name == "btnLeaveBattleYes") {
    set_active(leaveBattle_P, false);
    world().set_time_scale(1.0f);
    SetAudioVolume(BattleVolume());
    if (auto leave = std::exchange(leave_, nullptr)) leave();
  } else if (name == "btnLeaveBattleNo") {
    set_active(leaveBattle_P, false);
    leave_ = nullptr;
  } else if (name == "btnResume") {
    set_active(leaveBattle_P, false);
    leave_ = nullptr;
    pausedForAdvert_ = false;
    set_active(ControlCanvas, true);
    set_active(pause_P, false);
    // An offer left open under the pause keeps the battle still until it is closed.
    bool offer_open = false;
    for (const auto* offer : {&getMissile, &getAirAttack, &getHealthKit})
      offer_open = offer_open || (*offer && (*offer)->active_self());
    world().set_time_scale(offer_open ? 0.0f : 1.0f);
    SetAudioVolume(BattleVolume());
  } else if (name == "btnRestart") {
    world().set_time_scale(1.0f);
    world().reload_scene();
  } else if (name == "btnBackToMenu") {
    BackToMenu();
  } else if (name == "btnNextLevel") {
    GlobalConstant::isNextLevelCome = true;
    world().load_scene("Menu");
  } else if (name == "btnGameOver") {
    // The defeat panel's OK: the player has taken the defeat in and leaves for the menu.
    isOver = true;
    BackToMenu();
  } else if (name == "btnWatchVideoToCountinue") {
    WatchVideoToContinue();
  }
}

void GamePlay::Pause() {
  set_active(pause_P, true);
  if (BattleVolume() > 0.0f) SetAudioVolume(0.0f);
  set_active(ControlCanvas, false);
  world().set_time_scale(0.0f);
}

bool GamePlay::ResultShown() const {
  return (gameSuccess_P && gameSuccess_P->active_self()) || (gameoOver_P && gameoOver_P->active_self());
}

void GamePlay::AskToLeave(std::function<void()> leave) {
  if (ResultShown()) {
    leave();
    return;
  }
  if (isRun) {
    // The victory or defeat sequence is on its way to the result and its pay: go after it.
    leaveOnResult_ = std::move(leave);
    return;
  }
  // Under the question the battle is paused as by the pause button, so "Stay" leaves the
  // player on the pause panel.
  if (!pause_P || !pause_P->active_self()) {
    pausedForAdvert_ = true;
    Pause();
  }
  leave_ = std::move(leave);
  set_active(leaveBattle_P, true);
}

void GamePlay::GetWatchVideoAmmo(int32_t num) {
  GlobalConstant::watchVideoIndex = num;
  ShowRewardedAd(world());
}

// ---------------------------------------------------------------------------------------
// [SECTION] Results

void GamePlay::GameSuccessFunction() {
  engine::Random& rng = random();
  set_text(destroyCount_Text, GlobalConstant::TotalKill);
  set_text(admiral_Text, rng.range(0, 3));
  const int32_t hidden_cost = rng.range(-29, -9);
  set_text(ammoCost_Text, rng.range(-29, -9));
  const int32_t total = hidden_cost + GlobalConstant::TotalKill + kVictoryBaseReward;
  set_text(total_Text, total);

  // The unlock and the coins reach the store together, so a crash in between can neither
  // pay without unlocking nor unlock without paying.
  if (engine::Prefs* prefs = world().service<engine::Prefs>()) {
    engine::Prefs::Transaction payout(*prefs);
    // Winning the furthest level reached unlocks the next one, up to the mode's last level
    // that the scene authors (a stored value outside them counts as the nearest).
    const Mode* mode = CurrentMode(world());
    if (GameData::Instance && mode && mode->has_levels) {
      int32_t last = mode->unlock_cap;
      if (LevelHandler::Instance) last = std::min(last, int32_t(LevelHandler::Instance->levels.size()) - 1);
      const int32_t level = GlobalConstant::selectedLevel;
      const int32_t reached = std::clamp(prefs->get_int(mode->unlock_key, 0), 0, std::max(last, 0));
      if (level == reached && level < last) prefs->set_int(mode->unlock_key, level + 1);
    }
    prefs->set_int(pref_keys::Coins, AddCoins(StoredCoins(*prefs), total));
    if (!payout.commit()) ShowProgressNotSaved(world());
  }
  // The title announced the win until now; the results panel takes its place.
  set_active(completeTitle, false);
  set_active(gameSuccess_P, true);
}

void GamePlay::GameOver() {
  countDownStart = false;
  set_active(watchVideoToContinue, false);
  set_active(gameoOver_P, true);
  engine::Prefs* prefs = world().service<engine::Prefs>();
  if (!prefs || !IsCurrentMode(world(), GameMode::Cash)) return;
  // A cash-mode battle pays the cash earned on screen plus the scene's authored bonus.
  const int32_t bonus = TargetKillManager::Instance ? TargetKillManager::Instance->cashAmmount : 0;
  const int64_t earned = int64_t(GlobalConstant::cashModeCash) + int64_t(bonus);
  engine::Prefs::Transaction payout(*prefs);
  prefs->set_int(pref_keys::Coins, AddCoins(StoredCoins(*prefs), earned));
  if (!payout.commit()) ShowProgressNotSaved(world());
  // Every cash-mode battle ends here, paid: the panel says so instead of calling it a failure.
  if (gameOverTitle) gameOverTitle->text = "BATTLE OVER";
  if (cashEarnedText) {
    cashEarnedText->text = "Coins earned: " + std::to_string(earned);
    cashEarnedText->object().set_active(true);
  }
}

void GamePlay::BackToMenu() {
  world().set_time_scale(1.0f);
  SetAudioVolume(BattleVolume());
  world().load_scene("Menu");
}

void GamePlay::CountDownTimeHandler() {
  temCount -= time().delta_time;
  if (countDownTimeText) countDownTimeText->text = std::to_string(int(std::lround(temCount)));
}

// ---------------------------------------------------------------------------------------
// [SECTION] Continue offer

void GamePlay::IsRecoverHealth() {
  isRun = false;
  isOver = false;
  countDownStart = false;
  temCount = countDownTime;
  set_active(watchVideoToContinue, false);
}

PlayerRevival* GamePlay::SunkPlayerBoat() const {
  const LevelHandler* level = LevelHandler::Instance.get();
  engine::Object* boat = level ? level->currentPlayer.get() : nullptr;
  PlayerRevival* health = boat ? boat->get_component<PlayerRevival>() : nullptr;
  return health && health->Sunk() ? health : nullptr;
}

bool GamePlay::CanRevive() const {
  if (revivesUsed_ >= revivesPerBattle || !SunkPlayerBoat()) return false;
  if (const CountDownTimer* timer = levelTimer.get(); timer && timer->TimeUp()) return false;
  if (const TargetKillManager* referee = TargetKillManager::Instance.get(); referee && referee->ProtectedShipLost())
    return false;
  return true;
}

void GamePlay::StartContinueOffer() {
  reviveOffered_ = CanRevive();
  set_active(watchVideoToContinue, true);
  set_active(watchVideoButton, reviveOffered_);
  if (continueTitle) {
    const CountDownTimer* timer = levelTimer.get();
    if (reviveOffered_)
      continueTitle->text = "CONTINUE?";
    else if (timer && timer->TimeUp())
      continueTitle->text = "TIME IS UP";
    else if (TargetKillManager::Instance && TargetKillManager::Instance->ProtectedShipLost())
      continueTitle->text = "ESCORT LOST";
    else
      continueTitle->text = "NO CONTINUE LEFT";
  }
  temCount = countDownTime;
  countDownStart = true;
}

void GamePlay::WatchVideoToContinue() {
  if (!countDownStart || videoPlaying_) return;  // no offer running, or its video is already on
  if (!reviveOffered_) {
    engine::log_info("Continue: this defeat cannot be undone by a video");
    return;
  }
  videoPlaying_ = true;
  countDownStart = false;
  cancel_invoke("GameOver");
  GlobalConstant::watchVideoIndex = GlobalConstant::kContinueBattleVideo;
  engine::Handle<GamePlay> hud(*this);
  ShowRewardedAd(world(), [hud](RewardedVideoEnd end) {
    if (GamePlay* play = hud.get()) play->ContinueVideoEnded(end);
  });
}

void GamePlay::ContinueVideoEnded(RewardedVideoEnd end) {
  videoPlaying_ = false;
  // The clock or the escort may have ended the battle while the video played.
  if (end == RewardedVideoEnd::Watched && CanRevive()) {
    ContinueBattle();
    return;
  }
  GameOver();
}

void GamePlay::ContinueBattle() {
  leaveOnResult_ = nullptr;  // the battle goes on: an advert tapped during the offer waits no more
  SunkPlayerBoat()->Revive();
  ++revivesUsed_;
  GlobalConstant::isGameOver = false;
  cancel_invoke("GameOver");
  IsRecoverHealth();
  temphealth = GlobalConstant::currentHealth;
  if (playerHealhImage && maxhealth != 0.0f)
    playerHealhImage->set_fill_amount(GlobalConstant::currentHealth / maxhealth);
  RequestBanner(world());  // it came down with the defeat
  engine::log_info("Battle continued after a watched video");
}
